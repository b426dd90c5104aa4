#!/bin/sh
# mrvx x and t decoding a solid archive's blocks on several threads: the
# files on disk, the messages and the exit code must be those of -j 1, for a
# whole archive, a scrambled volume set, a wrong password, and a damaged
# entry in a middle block (extracted over older copies with -y: a replaced
# file must keep its old content when the new data is damaged).
#
# usage: parallel_extract.sh MRVPACK MRVX
set -u
PACK=$1 X=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-parallel-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL (parallel extract): $*" >&2; exit 1; }

SRC=$WORK/src
mkdir -p "$SRC/sub"
# Twelve files, each larger than a 64 KiB block: each is a block of its own.
for i in 01 02 03 04 05 06 07 08 09 10 11 12; do
    seq -f "file $i line %g: some text that a model learns" 1 2500 > "$SRC/m$i.txt"
done
cp -rL --preserve=timestamps /usr/share/doc/sed "$SRC/sub/" 2>/dev/null
: > "$SRC/sub/empty"

# What a run leaves: every file with its content, and what it printed.
snapshot() { (cd "$1" && find . -type f -exec md5sum {} + | sort) 2>/dev/null; }

# run NAME EXPECTED_CODE ARGS...: for -j 1, 2 and 4 into out-NAME-J (filled
# first from $WORK/before when there is one); all three must agree.
run() {
    name=$1 expected=$2
    shift 2
    for j in 1 2 4; do
        out=$WORK/out-$name-$j
        rm -rf "$out"
        mkdir -p "$out"
        [ -d "$WORK/before" ] && cp -r "$WORK/before/." "$out/"
        "$X" "$@" -j $j -q -o "$out" > "$WORK/log-$name-$j" 2>&1 &&
            code=0 || code=$?
        [ "$code" = "$expected" ] ||
            fail "$name -j $j: exit code $code, expected $expected: $(cat "$WORK/log-$name-$j")"
        # The destination's own name appears in the messages.
        sed "s|$out|OUT|g" "$WORK/log-$name-$j" > "$WORK/msg-$name-$j"
        snapshot "$out" > "$WORK/files-$name-$j"
    done
    for j in 2 4; do
        cmp -s "$WORK/msg-$name-1" "$WORK/msg-$name-$j" ||
            fail "$name: -j $j says $(cat "$WORK/msg-$name-$j"), -j 1 $(cat "$WORK/msg-$name-1")"
        cmp -s "$WORK/files-$name-1" "$WORK/files-$name-$j" ||
            fail "$name: -j $j leaves other files than -j 1"
    done
}

"$PACK" -q --block 64k "$WORK/a.mrv" "$SRC" || fail "mrvpack exit code $?"
for bad in 0 x 257; do
    "$X" t -j $bad "$WORK/a.mrv" > "$WORK/err" 2>&1
    code=$?
    [ $code = 7 ] && grep -q jobs "$WORK/err" || fail "-j $bad: exit code $code: $(cat "$WORK/err")"
done
run whole 0 x "$WORK/a.mrv"
diff -r "$SRC" "$WORK/out-whole-4/src" > "$WORK/diff" 2>&1 ||
    fail "-j 4 contents differ: $(head -5 "$WORK/diff")"
for j in 1 4; do
    "$X" t -q -j $j "$WORK/a.mrv" > "$WORK/test-$j" 2>&1 || fail "mrvx t -j $j exit code $?"
done
cmp -s "$WORK/test-1" "$WORK/test-4" || fail "mrvx t: -j 4 says $(cat "$WORK/test-4")"

"$PACK" -q --block 64k -v 100k -p secret "$WORK/v.mrv" "$SRC" || fail "mrvpack -v -p exit code $?"
[ -f "$WORK/v-000.mrv" ] || fail "no second volume"
run volumes 0 x -p secret "$WORK/v.mrv"
diff -r "$SRC" "$WORK/out-volumes-4/src" > "$WORK/diff" 2>&1 ||
    fail "volumes -j 4: contents differ: $(head -5 "$WORK/diff")"
run password 2 x -p wrong "$WORK/v.mrv"
grep -qi password "$WORK/msg-password-1" || fail "a wrong password: $(cat "$WORK/msg-password-1")"

# One byte in the middle of m06.txt's coded data: its name, then a 28-byte
# times record, then the data.
at=$(grep -obUaF 'src\m06.txt' "$WORK/a.mrv" | head -1 | cut -d: -f1)
[ -n "$at" ] || fail "m06.txt's header not found"
packed=$("$X" l "$WORK/a.mrv" | awk '$NF == "src\\m06.txt" {print $5}')
[ -n "$packed" ] || fail "m06.txt not listed"
cp "$WORK/a.mrv" "$WORK/damaged.mrv"
byte=$((at + 11 + 28 + packed / 2))
printf '\377' | dd of="$WORK/damaged.mrv" bs=1 seek=$byte conv=notrunc 2>/dev/null
cmp -s "$WORK/a.mrv" "$WORK/damaged.mrv" && fail "the byte was already 0xFF"
mkdir -p "$WORK/before/src"
for f in m05.txt m06.txt m07.txt; do echo "older $f" > "$WORK/before/src/$f"; done
run damaged 2 x -y "$WORK/damaged.mrv"
grep -q 'm06.txt' "$WORK/msg-damaged-1" || fail "the damage is not reported: $(cat "$WORK/msg-damaged-1")"
out=$WORK/out-damaged-4/src
cmp -s "$SRC/m05.txt" "$out/m05.txt" || fail "m05.txt, before the damage, was not replaced"
[ "$(cat "$out/m06.txt")" = "older m06.txt" ] || fail "the damaged m06.txt replaced the older copy"
[ "$(cat "$out/m07.txt")" = "older m07.txt" ] || fail "m07.txt, after the damage, was written"
[ ! -e "$out/m12.txt" ] || fail "the run went on after the damaged entry"
rm -rf "$WORK/before"
echo "PASS (parallel extract): the same files, messages and exit codes for -j 1, 2 and 4"
