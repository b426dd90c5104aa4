#!/bin/sh
# The Windows zip as a Windows user gets it: unpacked into a Downloads-like
# folder of the Wine prefix, its mrvpack.exe --sfx packs a folder with the
# stub beside it, and the program it made extracts under Wine (silently,
# /S /D=), as does mrvx.exe. The programs are i686 and need no DLL but the
# system's.
#
# usage: windows_zip.sh PACKAGE.zip
set -u
ZIP=$1
HERE=$(cd "$(dirname "$0")" && pwd)
MRV_ROOT=$(cd "$HERE/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
    exec "$MRV_ROOT/scripts/with-display.sh" sh "$0" "$@"
fi
. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix || exit 1
# Whether OUT begins with STUB: mrvpack writes the PE checksum of the whole
# program into the stub's header, so those four bytes are left out.
begins_with_stub() { # OUT STUB
    size=$(stat -c %s "$2")
    sum=$(( $(od -An -tu4 -j60 -N4 "$2" | tr -d ' ') + 88 ))
    cmp -s -n $sum "$1" "$2" && cmp -s -i $((sum + 4)) -n $((size - sum - 4)) "$1" "$2"
}
fail() { echo "FAIL (windows zip): $*" >&2; exit 1; }

# Under C:\users\Public\Downloads, named per run: the zip's own folder name
# is the top of what it holds.
DOWNLOADS=$WINEPREFIX/drive_c/users/Public/Downloads
RUN=mrv-zip-$$
WORK=$DOWNLOADS/$RUN
mkdir -p "$WORK"
trap 'rm -rf "$WORK"' EXIT
win() { printf 'C:\\users\\Public\\Downloads\\%s\\%s' "$RUN" "$1" | tr / '\\'; }

unzip -q "$ZIP" -d "$WORK" || fail "unzip"
top=$(ls "$WORK")
[ "$(echo "$top" | wc -l)" = 1 ] || fail "the zip holds more than one top folder: $top"
for f in mrvpack.exe mrvx.exe mrvstub.exe readme.txt README.md docs/tools.md docs/stub.md; do
    [ -f "$WORK/$top/$f" ] || fail "the zip has no $f"
done
for program in mrvpack.exe mrvx.exe mrvstub.exe; do
    objdump -f "$WORK/$top/$program" | grep -q 'file format pei-i386' || fail "$program is not i686"
    # Only DLLs every Windows has in its system folder.
    dlls=$(objdump -p "$WORK/$top/$program" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
    echo "$dlls" | grep -qx kernel32.dll || fail "no imports read from $program: $dlls"
    for dll in $dlls; do
        case $dll in
        kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | advapi32.dll | shell32.dll) ;;
        *) fail "$program imports $dll" ;;
        esac
    done
done

# One version: the two tools say it, the stub's version information holds it.
version=$(wine "$WORK/$top/mrvpack.exe" --version | tr -d '\r' | sed -n 's/^mrvpack //p')
[ -n "$version" ] || fail "mrvpack.exe --version"
[ "$(wine "$WORK/$top/mrvx.exe" --version | tr -d '\r')" = "mrvx $version" ] || fail "mrvx.exe --version"
[ "$(strings -el "$WORK/$top/mrvstub.exe" | awk '$0 == "FileVersion" { getline; print; exit }')" = "$version" ] ||
    fail "mrvstub.exe: no FileVersion $version"

SRC=$WORK/app
mkdir -p "$SRC/sub"
printf 'first\r\n' > "$SRC/one.txt"
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)) * 40)' > "$SRC/sub/bytes.bin"

cd "$WORK/$top" || exit 1
wine "$WORK/$top/mrvpack.exe" -q --sfx "$(win setup.exe)" "$(win app)\\" > "$WORK/pack.log" 2>&1 ||
    fail "mrvpack.exe --sfx exit $?: $(cat "$WORK/pack.log")"
begins_with_stub "$WORK/setup.exe" mrvstub.exe ||
    fail "setup.exe does not begin with the zip's stub"

cd "$WORK" || exit 1
timeout 120 wine "$WORK/setup.exe" /S "/D=$(win by-stub)"
code=$?
[ $code = 0 ] || fail "setup.exe /S exit $code"
diff -r "$SRC" "$WORK/by-stub" > "$WORK/diff" 2>&1 || fail "setup.exe extracted: $(head -5 "$WORK/diff")"
timeout 120 wine "$WORK/$top/mrvx.exe" x -q -o "$(win by-mrvx)" "$(win setup.exe)" > "$WORK/x.log" 2>&1 ||
    fail "mrvx.exe x exit $?: $(cat "$WORK/x.log")"
diff -r "$SRC" "$WORK/by-mrvx" > "$WORK/diff" 2>&1 || fail "mrvx.exe extracted: $(head -5 "$WORK/diff")"
echo "PASS (windows zip)"
