#!/bin/sh
# File names with control characters through the real mrvpack and mrvx: the
# programs show them escaped (an escape sequence in a name would otherwise
# reach the terminal), yet pack and extract their bytes unchanged.
# Faults caught: a raw control byte in mrvpack's warning about a name it
# leaves out, or in mrvx's listing; a name's bytes changed on the way.
#
# usage: names.sh MRVPACK MRVX
set -u
PACK=$1 X=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-names-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { printf 'FAIL (names): %s\n' "$*" >&2; exit 1; }
# Any byte below 0x20 but the line ends, or 0x7F.
raw_controls() { LC_ALL=C tr -d '\n' < "$1" | LC_ALL=C grep -c "$(printf '[\001-\037\177]')"; }

mkdir -p "$WORK/src"
ESC=$(printf '\033')
printf 'one' > "$WORK/src/title${ESC}]0;pwned$(printf '\007').txt"
printf 'two' > "$WORK/src/$(printf 'tab\there')${ESC}[2K.txt"
# A backslash cannot be stored on Linux: left out, with a warning naming it.
printf 'three' > "$WORK/src/left\\out${ESC}[8m.txt"

"$PACK" -q "$WORK/a.mrv" "$WORK/src/" 2> "$WORK/pack.err"
[ $? = 1 ] || fail "mrvpack should warn about the name with a backslash: $(cat "$WORK/pack.err")"
grep -q 'left\\out\\x1b\[8m.txt' "$WORK/pack.err" || fail "warning: $(cat -v "$WORK/pack.err")"
[ "$(raw_controls "$WORK/pack.err")" = 0 ] || fail "raw control in mrvpack's output: $(cat -v "$WORK/pack.err")"

"$X" l "$WORK/a.mrv" > "$WORK/list" 2>&1 || fail "mrvx l exit code $?"
grep -q 'title\\x1b\]0;pwned\\x07.txt$' "$WORK/list" || fail "listing: $(cat -v "$WORK/list")"
grep -q 'tab\\there\\x1b\[2K.txt$' "$WORK/list" || fail "listing: $(cat -v "$WORK/list")"
[ "$(raw_controls "$WORK/list")" = 0 ] || fail "raw control in mrvx's listing: $(cat -v "$WORK/list")"

"$X" x -q -o "$WORK/out" "$WORK/a.mrv" || fail "mrvx x exit code $?"
for f in "title${ESC}]0;pwned$(printf '\007').txt" "$(printf 'tab\there')${ESC}[2K.txt"; do
    cmp -s "$WORK/src/$f" "$WORK/out/$f" || fail "not extracted under its own bytes: $(printf '%s' "$f" | cat -v)"
done
echo "PASS (names)"
