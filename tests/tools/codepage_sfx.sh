#!/bin/sh
# Names packed on Linux for another Windows: the native mrvpack writes a
# self-extracting program with --codepage N, and the Win32 stub, run under
# Wine in that ANSI code page, extracts it. Wine makes UTF-8 Linux names of
# what the stub creates, so the tree that comes out must be the source tree,
# names and data byte for byte.
# Faults caught: names stored in UTF-8 (a French Windows shows "cafÃ©"); a
# name stored in the wrong code page; the stub splitting 表 (0x95 0x5C) at its
# trail byte.
#
# usage: codepage_sfx.sh NATIVE_MRVPACK MRVSTUB.EXE LOCALE_DIR
set -u
PACK=$1 STUB=$2 LOCALES=$3
HERE=$(cd "$(dirname "$0")" && pwd)
MRV_ROOT=$(cd "$HERE/../.." && pwd)
if [ ! -x "$PACK" ]; then
    echo "SKIP (codepage sfx): no native mrvpack at $PACK (build build/native first)"
    exit 77
fi
if [ -z "${DISPLAY:-}" ]; then
    MRV_OWN_DISPLAY=1 exec "$MRV_ROOT/scripts/with-display.sh" sh "$0" "$@"
fi
. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix || exit 1

WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-codepage-sfx-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL (codepage sfx): $*" >&2; exit 1; }

locale_for() { # code page -> a locale whose ANSI code page Wine takes it to be
    case $1 in
        1252) echo fr_FR ;;
        1251) echo ru_RU ;;
        932) echo ja_JP ;;
    esac
}
mk() { mkdir -p "$(dirname "$1")" && printf '%s\n' "$2" > "$1"; }
mk "$WORK/1252/src/Données/été 2004.txt" 'summer'
mk "$WORK/1252/src/prix en €.txt" 'euro'
mk "$WORK/1251/src/Привет/мир.txt" 'cyrillic'
mk "$WORK/932/src/表/表示.txt" 'table'
mk "$WORK/932/src/ソ連.txt" 'so'

checked=""
for cp in 1252 1251 932; do
    locale=$(locale_for $cp)
    if [ ! -f "$LOCALES/$locale.UTF-8/LC_CTYPE" ]; then
        mkdir -p "$LOCALES"
        localedef -i $locale -f UTF-8 "$LOCALES/$locale.UTF-8" >/dev/null 2>&1 || true
        [ -f "$LOCALES/$locale.UTF-8/LC_CTYPE" ] || fail "could not generate $locale.UTF-8"
    fi
    mkdir -p "$WORK/$cp/setup"
    "$PACK" -q --codepage $cp --stub "$STUB" --auto --dest '{DEFAULT}' \
        "$WORK/$cp/setup/setup.exe" "$WORK/$cp/src" || fail "mrvpack --codepage $cp: exit code $?"
    # Each code page in a Wine of its own: the server keeps its first locale.
    wineserver -w
    (cd "$WORK/$cp/setup" && LOCPATH=$LOCALES LANG=$locale.UTF-8 timeout 90 wine ./setup.exe)
    code=$?
    [ $code = 0 ] || fail "setup.exe in code page $cp: exit code $code"
    wineserver -w
    diff -r "$WORK/$cp/src" "$WORK/$cp/setup/src" > "$WORK/diff" 2>&1 ||
        fail "code page $cp: $(head -5 "$WORK/diff")"
    [ "$(cd "$WORK/$cp/src" && find . | sort)" = "$(cd "$WORK/$cp/setup/src" && find . | sort)" ] ||
        fail "code page $cp: other names came out: $(cd "$WORK/$cp/setup" && find src)"
    checked="$checked $cp"
done
echo "PASS (codepage sfx):$checked"
