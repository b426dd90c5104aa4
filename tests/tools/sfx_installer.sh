#!/bin/sh
# An installer wrapped the way the README shows, end to end: mrvpack.exe
# --sfx --auto --temp --run, run under Wine with /S and arguments after
# "--". The wrapped "installer" is the GUI scenarios' marker program (it logs
# its folder and arguments to MRV_MARKER_LOG and ends with exit=N). Checked:
# mrvx l shows the installer mode in the configuration (packed from a folder,
# the program is src\setup.exe); the self-extractor
# ends with the program's exit code; the program ran from a private folder
# under the temporary folder, which is gone afterwards; the arguments after
# "--" reached it as written (Wine quotes each Unix argument into the
# Windows command line; the program reads them back unchanged).
#
# usage: sfx_installer.sh MRVPACK.EXE MRVX.EXE MRVSTUB.EXE MARKER.EXE
set -u
PACK=$1 MRVX=$2 STUB=$3 MARKER=$4
HERE=$(cd "$(dirname "$0")" && pwd)
MRV_ROOT=$(cd "$HERE/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
    MRV_OWN_DISPLAY=1 exec "$MRV_ROOT/scripts/with-display.sh" sh "$0" "$@"
fi
. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix || exit 1

WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-installer-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# (printf, not echo: dash's echo reads the "\r" of C:\users\root.)
fail() { printf 'FAIL (installer): %s\n' "$*" >&2; exit 1; }
p() { printf 'Z:%s' "$1" | tr / '\\'; }

mkdir -p "$WORK/bin" "$WORK/src/data"
cp "$PACK" "$WORK/bin/mrvpack.exe"
cp "$STUB" "$WORK/bin/mrvstub.exe"
cp "$MARKER" "$WORK/src/setup.exe"
printf 'payload\n' > "$WORK/src/data/payload.txt"
wine "$WORK/bin/mrvpack.exe" -q --sfx --auto --temp --run 'src\setup.exe exit=3010' \
    "$(p "$WORK/wrapped.exe")" "$(p "$WORK/src")" || fail "mrvpack exit code $?"

wine "$MRVX" l "$(p "$WORK/wrapped.exe")" 2>&1 | tr -d '\r' > "$WORK/list"
[ -s "$WORK/list" ] || fail "mrvx l said nothing"
grep -qF '|src\setup.exe exit=3010|src\setup.exe exit=3010|temp' "$WORK/list" ||
    fail "mrvx l does not show the installer mode: $(grep Comment "$WORK/list")"

[ "${MRV_OWN_DISPLAY:-}" = 1 ] && wineserver -w
MRV_MARKER_LOG=$(p "$WORK/log.txt") timeout 90 wine "$WORK/wrapped.exe" /S -- 'deux mots' 'dit "oui"' fin
code=$?
# A Unix exit status keeps the low 8 bits: 3010 arrives as 194 (the GUI
# scenarios see all 32 bits).
[ $code = $((3010 % 256)) ] || fail "exit code $code, expected the program's 3010 (194 here)"
[ -s "$WORK/log.txt" ] || fail "the program did not run"
folder=$(head -1 "$WORK/log.txt" | tr -d '\r')
case "$folder" in
*\\Temp\\mrv????????????????) ;;
*) fail "the program ran from $folder, not a private temporary folder" ;;
esac
unix=$(winepath -u "$folder" 2>/dev/null)
[ -n "$unix" ] && [ ! -e "$unix" ] || fail "the folder $folder ($unix) is still there"
sed -n 3,9p "$WORK/log.txt" | tr -d '\r' > "$WORK/arguments"
printf '[exit=3010]\n[deux mots]\n[dit "oui"]\n[fin]\n' | cmp -s - "$WORK/arguments" ||
    fail "the program got: $(tr '\n' ' ' < "$WORK/arguments")"
printf 'PASS (installer): exit code 3010 from %s, removed; arguments as written\n' "$folder"
