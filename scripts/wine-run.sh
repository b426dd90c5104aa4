#!/bin/sh
# Runs a Windows program under Wine in the project's private prefix and
# returns its exit code. Used by ctest as the cross-compiling emulator.
MRV_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix || exit 125
exec wine "$@"
