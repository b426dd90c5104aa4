#!/bin/sh
# mrvpack and mrvx x on all cores beside 7-Zip's PPMd (7zz, the same order and
# model memory), in one run: archive sizes, then packing and extraction times
# side by side with hyperfine (-j N, the default, against -j 1, against an
# earlier single-threaded build when given, against 7zz), then the peak
# memory of one run of each with /usr/bin/time. Builds nothing.
#
# usage: bench/tools/parallel.sh MRVPACK MRVX [RUNS] [OLD_MRVPACK OLD_MRVX]
# data, made in a temporary folder and removed after:
#   doc    a copy of /usr/share/doc, links followed
#   files  the decoder benchmark's two files (bench/decoder/corpus.sh): the
#          first 50 MiB of a tar of /usr/include and 30 MiB of /usr/bin
set -eu
PACK=$(realpath "$1") X=$(realpath "$2") RUNS=${3:-3}
OLD_PACK=${4:-} OLD_X=${5:-}
HERE=$(cd "$(dirname "$0")" && pwd)
for c in 7zz hyperfine; do command -v $c >/dev/null || { echo "$c is needed" >&2; exit 1; }; done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-parallel-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PEER="-m0=PPMd:o=6:mem=16m"

mkdir -p "$WORK/doc" "$WORK/files"
cp -rL /usr/share/doc "$WORK/doc/" 2>/dev/null || true
. "$HERE/../decoder/corpus.sh"
(cd "$WORK/files" && make_corpus 52428800 31457280)

echo "mrvpack -j default: $(nproc) processors; 7zz: $(7zz | sed -n 2p)"
echo "settings: order 6, 16 MiB, solid; $RUNS run(s) each"
echo
printf '%-6s %12s %12s %12s %9s\n' data input mrvpack 7zz mrv/7zz
for set in doc files; do
    input=$(du -sb "$WORK/$set" | cut -f1)
    "$PACK" -q "$WORK/$set.mrv" "$WORK/$set/" 2>/dev/null || [ $? = 1 ]
    "$PACK" -q -j 1 "$WORK/$set-j1.mrv" "$WORK/$set/" 2>/dev/null || [ $? = 1 ]
    cmp "$WORK/$set.mrv" "$WORK/$set-j1.mrv" || echo "$set: -j 1 and -j $(nproc) differ!"
    (cd "$WORK/$set" && 7zz a -bd -bso0 $PEER "$WORK/$set.7z" .)
    mrv=$(stat -c %s "$WORK/$set.mrv")
    sz=$(stat -c %s "$WORK/$set.7z")
    printf '%-6s %12s %12s %12s %8.3f%%\n' "$set" "$input" "$mrv" "$sz" \
        "$(echo "100*$mrv/$sz - 100" | bc -l)"
done
echo

for set in doc files; do
    old=""
    [ -n "$OLD_PACK" ] && old="-n old-mrvpack $OLD_PACK -q $WORK/p.mrv $WORK/$set/"
    # shellcheck disable=SC2086
    hyperfine -N -i --runs "$RUNS" --warmup 0 --style basic \
        --prepare "rm -rf $WORK/p.mrv $WORK/p.7z" \
        -n "mrvpack $set" "$PACK -q $WORK/p.mrv $WORK/$set/" \
        -n "mrvpack -j1 $set" "$PACK -q -j 1 $WORK/p.mrv $WORK/$set/" \
        $old \
        -n "7zz a $set" "7zz a -bd -bso0 $PEER $WORK/p.7z $WORK/$set/"
    old=""
    [ -n "$OLD_X" ] && old="-n old-mrvx $OLD_X x -q -y -o $WORK/out $WORK/$set.mrv"
    # shellcheck disable=SC2086
    hyperfine -N -i --runs "$RUNS" --warmup 0 --style basic \
        --prepare "rm -rf $WORK/out" \
        -n "mrvx x $set" "$X x -q -y -o $WORK/out $WORK/$set.mrv" \
        -n "mrvx x -j1 $set" "$X x -q -y -j 1 -o $WORK/out $WORK/$set.mrv" \
        $old \
        -n "7zz x $set" "7zz x -bd -bso0 -y -o$WORK/out $WORK/$set.7z"
done
echo
echo "peak resident size (KB), one run each:"
for set in doc files; do
    for cmd in "$PACK -q $WORK/p.mrv $WORK/$set/" "$PACK -q -j 1 $WORK/p.mrv $WORK/$set/" \
        "7zz a -bd -bso0 $PEER $WORK/p.7z $WORK/$set/" \
        "$X x -q -y -o $WORK/out $WORK/$set.mrv" "$X x -q -y -j 1 -o $WORK/out $WORK/$set.mrv" \
        "7zz x -bd -bso0 -y -o$WORK/out $WORK/$set.7z"; do
        rm -rf "$WORK/p.mrv" "$WORK/p.7z" "$WORK/out"
        # shellcheck disable=SC2086
        /usr/bin/time -f '%M' -o "$WORK/peak" $cmd >/dev/null 2>&1 || true
        kb=$(tail -1 "$WORK/peak")
        printf '%10s  %s\n' "$kb" "$(echo "$cmd" | sed "s|$WORK/||g; s|$(dirname "$PACK")/||; s|$(dirname "$X")/||")"
    done
done
