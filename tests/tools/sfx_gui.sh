#!/bin/sh
# The self-extracting program that mrvpack makes, run under Wine through the
# Win32 stub's own window: automatic mode with the program's folder as the
# destination, so that it extracts and ends without a click. The extracted
# tree must equal the source (content, read-only bit, times to two seconds).
# mrvpack finds mrvstub.exe beside itself, as when both are shipped together.
#
# usage: sfx_gui.sh MRVPACK.EXE MRVSTUB.EXE
set -u
PACK=$1 STUB=$2
HERE=$(cd "$(dirname "$0")" && pwd)
MRV_ROOT=$(cd "$HERE/../.." && pwd)
# One display for every Wine program of the run: a Wine server started
# without one would leave the stub without a window to show.
if [ -z "${DISPLAY:-}" ]; then
    MRV_OWN_DISPLAY=1 exec "$MRV_ROOT/scripts/with-display.sh" sh "$0" "$@"
fi
. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix || exit 1

WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-sfx-XXXXXX")
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
fail() { echo "FAIL (sfx): $*" >&2; exit 1; }
p() { printf 'Z:%s' "$1" | tr / '\\'; }

SRC=$WORK/src
mkdir -p "$SRC"
for d in bash gzip sed; do
    [ -d "/usr/share/doc/$d" ] && cp -rL --preserve=timestamps,mode "/usr/share/doc/$d" "$SRC/" 2>/dev/null
done
printf 'read only\n' > "$SRC/read-only.txt"
chmod a-w "$SRC/read-only.txt"
printf 'odd\n' > "$SRC/odd.txt"
touch -d '2003-03-03 03:03:03' "$SRC/odd.txt"

mkdir -p "$WORK/bin" "$WORK/setup"
cp "$PACK" "$WORK/bin/mrvpack.exe"
cp "$STUB" "$WORK/bin/mrvstub.exe"
wine "$WORK/bin/mrvpack.exe" -q --sfx --auto --dest '{DEFAULT}' --title 'Round trip' \
    --about 'Made by mrvpack' "$(p "$WORK/setup/setup.exe")" "$(p "$SRC")" ||
    fail "mrvpack exit code $?"
head -c 2 "$WORK/setup/setup.exe" | grep -q MZ || fail "setup.exe is not a program"

cd "$WORK/setup" || fail "no setup folder"
# A Wine server left from a run without this display would not show the
# stub's window; when the display is our own, let any such server end first.
[ "${MRV_OWN_DISPLAY:-}" = 1 ] && wineserver -w
timeout 90 wine "$WORK/setup/setup.exe"
code=$?
[ $code = 0 ] || fail "setup.exe exit code $code (124: it waited for an answer)"

OUT=$WORK/setup/src
diff -r "$SRC" "$OUT" > "$WORK/diff" 2>&1 || fail "contents differ: $(head -5 "$WORK/diff")"
checked=0
(cd "$SRC" && find . -type f) > "$WORK/files"
while IFS= read -r f; do
    a=$(stat -c %Y "$SRC/$f")
    b=$(stat -c %Y "$OUT/$f")
    [ "$b" = $((a - a % 2)) ] || fail "$f: time $b, expected $((a - a % 2))"
    [ "$(stat -c %A "$SRC/$f" | cut -c3)" = "$(stat -c %A "$OUT/$f" | cut -c3)" ] ||
        fail "$f: the read-only bit was not kept"
    checked=$((checked + 1))
done < "$WORK/files"
[ $checked -gt 20 ] || fail "only $checked files compared"
echo "PASS (sfx): $checked files extracted by the stub"
