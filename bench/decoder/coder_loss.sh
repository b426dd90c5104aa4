#!/bin/sh
# Where the packed-size gap to 7-Zip's own PPMd comes from. Builds ppmdtool
# with the range encoder's accounting (MRV_CODER_ACCOUNTING), encodes each
# file, and sets beside it 7zz's packed size for the same order and memory.
# The accounting splits our stream into what the model's probabilities are
# worth (ideal), the truncation of range / scale and the range cuts of our
# carry-less coder, and counts what a carry-propagating coder (7-Zip's kind)
# would write for exactly the same intervals.
# Usage: bench/decoder/coder_loss.sh FILE ORDER MIB [FILE ORDER MIB ...]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=${TMPDIR:-/tmp}/mrv-coder-loss
mkdir -p "$WORK"
g++ -std=c++17 -O2 -DMRV_CODER_ACCOUNTING -I"$ROOT" "$ROOT/tools/ppmdtool/ppmdtool.cpp" \
    "$ROOT"/decoder/*.cpp -o "$WORK/ppmdtool-accounting"
while [ $# -ge 3 ]; do
    file=$1 order=$2 mib=$3
    shift 3
    line=$("$WORK/ppmdtool-accounting" e "$order" "$mib" "$file" "$WORK/s.raw" 2>&1 >/dev/null | grep '^coder:')
    rm -f "$WORK/p.7z"
    # Through a pipe, so that 7zz keeps the model size asked for.
    cat "$file" | 7zz a -t7z -m0=PPMd:o="$order":mem="$mib"m -mmt1 -si"$(basename "$file")" "$WORK/p.7z" >/dev/null
    peer=$(7zz l -slt "$WORK/p.7z" | sed -n 's/^Packed Size = //p' | head -n1)
    echo "$(basename "$file") o$order/${mib}MiB: $line; 7zz $peer"
done
