#!/bin/sh
# mrvpack and mrvx t beside 7-Zip's PPMd (7zz) on the same data with the same
# model settings: archive sizes and ratios, then packing and testing times
# side by side with hyperfine. Builds nothing: give the two programs.
#
# usage: bench/tools/run.sh MRVPACK MRVX [ORDER] [MEMORY_MIB] [RUNS]
# data: a text tree (a copy of /usr/include/linux) and a mixed tree (a copy of
#       /usr/share/doc: mostly already gzipped files)
set -eu
PACK=$1 X=$2 ORDER=${3:-6} MEM=${4:-16} RUNS=${5:-5}
command -v 7zz >/dev/null || { echo "7zz is needed" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/mrv-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/text" "$WORK/mixed"
cp -rL /usr/include/linux "$WORK/text/" 2>/dev/null || true
cp -rL /usr/share/doc "$WORK/mixed/" 2>/dev/null || true

echo "mrvpack: $("$PACK" --help | head -1)"
echo "7zz: $(7zz | sed -n 2p)"
echo "settings: PPMd order $ORDER, $MEM MiB, solid; $RUNS runs each"
echo
printf '%-8s %12s %12s %7s %12s %7s\n' data input mrvpack ratio 7zz ratio
for set in text mixed; do
    input=$(du -sb "$WORK/$set" | cut -f1)
    "$PACK" -q -o "$ORDER" -M "$MEM" "$WORK/$set.mrv" "$WORK/$set/"
    7zz a -bd -bso0 -t7z -m0=PPMd:o=$ORDER:mem=${MEM}m -ms=on -mmt=1 "$WORK/$set.7z" "$WORK/$set/." 
    mrv=$(stat -c %s "$WORK/$set.mrv")
    sz=$(stat -c %s "$WORK/$set.7z")
    printf '%-8s %12s %12s %6.2f%% %12s %6.2f%%\n' "$set" "$input" "$mrv" \
        "$(echo "100*$mrv/$input" | bc -l)" "$sz" "$(echo "100*$sz/$input" | bc -l)"
done
echo
for set in text mixed; do
    hyperfine -N --runs "$RUNS" --warmup 1 --style basic \
        --prepare "rm -f $WORK/p.mrv $WORK/p.7z" \
        -n "mrvpack $set" "$PACK -q -o $ORDER -M $MEM $WORK/p.mrv $WORK/$set/" \
        -n "7zz a $set" "7zz a -bd -bso0 -t7z -m0=PPMd:o=$ORDER:mem=${MEM}m -ms=on -mmt=1 $WORK/p.7z $WORK/$set/."
    hyperfine -N --runs "$RUNS" --warmup 1 --style basic \
        -n "mrvx t $set" "$X t -q $WORK/$set.mrv" \
        -n "7zz t $set" "7zz t -bd -bso0 $WORK/$set.7z"
done
