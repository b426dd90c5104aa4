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
# The archive records each file's access time, which reading the file can
# move; one in the future stays, so that -j 1 and -j N can be compared.
find "$WORK/doc" "$WORK/files" -exec touch -a -d "$(date -d '+1 day')" {} +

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

# hyperfine, with the earlier build's command as a third when there is one.
side_by_side() { # PREPARE NAME1 CMD1 NAME2 CMD2 OLDNAME OLDCMD NAME4 CMD4
    if [ -n "$7" ]; then
        hyperfine -N -i --runs "$RUNS" --warmup 0 --style basic --prepare "$1" \
            -n "$2" "$3" -n "$4" "$5" -n "$6" "$7" -n "$8" "$9"
    else
        hyperfine -N -i --runs "$RUNS" --warmup 0 --style basic --prepare "$1" \
            -n "$2" "$3" -n "$4" "$5" -n "$8" "$9"
    fi
}
for set in doc files; do
    side_by_side "rm -rf $WORK/p.mrv $WORK/p.7z" \
        "mrvpack $set" "$PACK -q $WORK/p.mrv $WORK/$set/" \
        "mrvpack -j1 $set" "$PACK -q -j 1 $WORK/p.mrv $WORK/$set/" \
        "old mrvpack $set" "${OLD_PACK:+$OLD_PACK -q $WORK/p.mrv $WORK/$set/}" \
        "7zz a $set" "7zz a -bd -bso0 $PEER $WORK/p.7z $WORK/$set/"
    side_by_side "rm -rf $WORK/out" \
        "mrvx x $set" "$X x -q -y -o $WORK/out $WORK/$set.mrv" \
        "mrvx x -j1 $set" "$X x -q -y -j 1 -o $WORK/out $WORK/$set.mrv" \
        "old mrvx x $set" "${OLD_X:+$OLD_X x -q -y -o $WORK/out $WORK/$set.mrv}" \
        "7zz x $set" "7zz x -bd -bso0 -y -o$WORK/out $WORK/$set.7z"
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
