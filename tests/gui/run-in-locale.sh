#!/bin/sh
# Runs a Windows program under Wine with the system code page of a locale.
# Usage: run-in-locale.sh LOCALE_DIR LOCALE CODE_PAGE PROGRAM [ARGS...]
# Wine takes its ANSI code page from the Unix locale (generated once into
# LOCALE_DIR); the program can check MRV_EXPECT_CODE_PAGE against what it got.
set -u
locales=$1 locale=$2 codePage=$3
shift 3
MRV_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix || exit 125
if [ ! -f "$locales/$locale.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$locales"
    # localedef warns (and exits 1) about harmless things; the files decide.
    localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" >/dev/null 2>&1 || true
    if [ ! -f "$locales/$locale.UTF-8/LC_CTYPE" ]; then
        echo "could not generate the $locale.UTF-8 locale in $locales" >&2
        exit 1
    fi
fi
# The Wine server keeps the locale it started with: this run gets its own.
wineserver -k 2>/dev/null
wineserver -w
LOCPATH=$locales LANG=$locale.UTF-8 MRV_EXPECT_CODE_PAGE=$codePage wine "$@"
code=$?
wineserver -k 2>/dev/null
wineserver -w
exit $code
