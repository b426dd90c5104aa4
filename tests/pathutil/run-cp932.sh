#!/bin/sh
# Runs a Windows test program under Wine in code page 932.
# Usage: run-cp932.sh LOCALE_DIR PROGRAM [ARGS...]
# Wine takes its ANSI code page from the Unix locale, so a Japanese UTF-8
# locale is generated once into LOCALE_DIR and named through LOCPATH.
set -eu
locales=$1
shift
MRV_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix || exit 125

if [ ! -f "$locales/ja_JP.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$locales"
    # localedef warns (and exits 1) about harmless things; the files decide.
    localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" >/dev/null 2>&1 || true
    if [ ! -f "$locales/ja_JP.UTF-8/LC_CTYPE" ]; then
        echo "could not generate the ja_JP.UTF-8 locale in $locales (is the 'locales' package installed?)" >&2
        exit 1
    fi
fi
export LOCPATH="$locales"
export LANG=ja_JP.UTF-8
# The program checks that it really runs in code page 932 and fails otherwise.
export MRV_EXPECT_CODE_PAGE=932
exec wine "$@"
