#!/bin/sh
# Solid blocks coded on several threads: the archive must be the same bytes
# for any -j (and for a block whose coded bytes go through a temporary file),
# files must be ordered by extension unless --keep-order, every block must
# start a model of its own, and the archive must extract to the source.
#
# usage: blocks.sh MRVPACK MRVX
set -u
PACK=$1 X=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-blocks-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL (blocks): $*" >&2; exit 1; }

SRC=$WORK/src
mkdir -p "$SRC/order"
for d in bash tar gzip sed; do
    [ -d "/usr/share/doc/$d" ] && cp -rL --preserve=timestamps,mode "/usr/share/doc/$d" "$SRC/" 2>/dev/null
done
printf 'z\n' > "$SRC/order/a.zz"
printf 'b\n' > "$SRC/order/b.TXT"
printf 'c\n' > "$SRC/order/c.aa"
: > "$SRC/empty"
# Incompressible and larger than a 64 KiB block's memory share: its coded
# bytes pass through a temporary file.
head -c 3000000 /dev/urandom > "$SRC/random.bin"
# Reading a file can move its access time, which the archive records: one
# in the future stays where it is.
find "$SRC" -exec touch -a -d "$(date -d '+1 hour')" {} +

for j in 1 2 4; do
    "$PACK" -q --block 64k -j $j "$WORK/j$j.mrv" "$SRC" || fail "-j $j: exit code $?"
done
cmp "$WORK/j1.mrv" "$WORK/j2.mrv" || fail "-j 1 and -j 2 differ"
cmp "$WORK/j1.mrv" "$WORK/j4.mrv" || fail "-j 1 and -j 4 differ"
ls "$WORK" | grep -q tmp && fail "temporary files left: $(ls "$WORK")"

"$X" l "$WORK/j4.mrv" > "$WORK/list" || fail "mrvx l exit code $?"
blocks=$(grep -c 'PPMd:o6:' "$WORK/list")
[ "$blocks" -ge 5 ] || fail "$blocks blocks, expected many of 64 KiB"
grep 'order\\' "$WORK/list" | awk '{print $NF}' | tr '\n' ' ' > "$WORK/order"
[ "$(cat "$WORK/order")" = 'src\order\c.aa src\order\b.TXT src\order\a.zz ' ] ||
    fail "by type: $(cat "$WORK/order")"
"$PACK" -q --keep-order "$WORK/kept.mrv" "$SRC" || fail "--keep-order: exit code $?"
"$X" l "$WORK/kept.mrv" | grep 'order\\' | awk '{print $NF}' | tr '\n' ' ' > "$WORK/order"
[ "$(cat "$WORK/order")" = 'src\order\a.zz src\order\b.TXT src\order\c.aa ' ] ||
    fail "--keep-order: $(cat "$WORK/order")"

"$X" t -q "$WORK/j4.mrv" || fail "mrvx t exit code $?"
"$X" x -q -y -o "$WORK/out" "$WORK/j4.mrv" || fail "mrvx x exit code $?"
diff -r "$SRC" "$WORK/out/src" > "$WORK/diff" 2>&1 || fail "contents differ: $(head -5 "$WORK/diff")"
echo "PASS (blocks): $blocks blocks, the same bytes for -j 1, 2 and 4"
