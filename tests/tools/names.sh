#!/bin/sh
# File names with control characters through the real mrvpack and mrvx: the
# programs show them escaped (an escape sequence in a name would otherwise
# reach the terminal), pack their bytes unchanged, and mrvx refuses to
# extract them (no Windows name holds a control character).
# Faults caught: a raw control byte in mrvpack's warning about a name it
# leaves out, or in mrvx's listing or warnings; such a name extracted, or
# the run stopped by it.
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

# No Windows name holds a control character: mrvx refuses such an entry on
# every system (issue 27), names it escaped in its warning, and goes on.
printf 'four' > "$WORK/src/plain.txt"
"$PACK" -q "$WORK/b.mrv" "$WORK/src/" 2> /dev/null
"$X" x -q -o "$WORK/out" "$WORK/b.mrv" 2> "$WORK/x.err"
code=$?
[ $code = 1 ] || fail "mrvx x exit code $code, not 1: $(cat -v "$WORK/x.err")"
grep -q 'title\\x1b\]0;pwned\\x07.txt names a device' "$WORK/x.err" || fail "warning: $(cat -v "$WORK/x.err")"
grep -q 'tab\\there\\x1b\[2K.txt names a device' "$WORK/x.err" || fail "warning: $(cat -v "$WORK/x.err")"
[ "$(raw_controls "$WORK/x.err")" = 0 ] || fail "raw control in mrvx's warnings: $(cat -v "$WORK/x.err")"
for f in "title${ESC}]0;pwned$(printf '\007').txt" "$(printf 'tab\there')${ESC}[2K.txt"; do
    [ ! -e "$WORK/out/$f" ] || fail "extracted: $(printf '%s' "$f" | cat -v)"
done
cmp -s "$WORK/src/plain.txt" "$WORK/out/plain.txt" || fail "plain.txt not extracted"
echo "PASS (names)"
