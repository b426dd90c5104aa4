#!/bin/sh
# Stored extraction of 1 GiB against cp of the same bytes, in interleaved
# rounds. Both source files are first dropped from the page cache and read
# back, so that they sit in the cache the same way: a file that was written
# in small pieces stays cached in small pages, which makes every later view
# of it slower to map than one that was read back in large ones, and cp
# hardly notices the difference.
# Usage: bench/archive/stored_vs_cp.sh [ROUNDS] [BUILD_DIR]
#   IDLE=SECONDS  sleep that long before every timed command (the machine's
#                 state after a pause, see README.md)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
ROUNDS=${1:-10}
BUILD=${2:-$ROOT/build/bench-release}
IDLE=${IDLE:-0}
[ -x "$BUILD/extract_stored" ] || "$ROOT/bench/archive/build.sh" "$BUILD" >/dev/null
D=$BUILD/data
mkdir -p "$D"
[ -f "$D/big.mrv" ] && [ -f "$D/plain.bin" ] || "$BUILD/make_stored" 1073741824 "$D/big.mrv" "$D/plain.bin"
sync
python3 - "$D/big.mrv" "$D/plain.bin" <<'PY'
import os, sys
for name in sys.argv[1:]:
    fd = os.open(name, os.O_RDONLY)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)
PY
cat "$D/big.mrv" "$D/plain.bin" >/dev/null
PREPARE="rm -rf $D/out $D/copy.bin; sync"
[ "$IDLE" = 0 ] || PREPARE="$PREPARE; sleep $IDLE"
INTERLEAVE_ALL=1 "$ROOT/bench/archive/interleave.py" "$ROUNDS" "$PREPARE" \
    "cp=cp $D/plain.bin $D/copy.bin" \
    "cp-archive=cp $D/big.mrv $D/copy.bin" \
    "extract=$BUILD/extract_stored $D/big.mrv $D/out"
