#!/bin/bash
# Decoding or encoding against 7-Zip in interleaved rounds: for each file
# and setting, bench/archive/interleave.py runs 7zz and ours in a shuffled
# order each round, so that the machine's drift over minutes stays out of
# the ratio.
#
#   bench/decoder/rounds.sh decode|encode [--tool PATH] [--rounds N] [--work DIR]
#
# The corpus is run.sh's (include.tar, bin.dat in the work folder), made
# here too when it is missing. decode: ours on the raw stream against `7zz x` of the same
# stream in a .pmd file, both checked against the input first. encode: ours
# against `7zz a -t7z -m0=PPMd` fed through a pipe. Prints, per cell, each
# command's median and minimum wall time, its median processor time and the
# speed of ours against 7zz.
set -eu
mode=${1:-}
case "$mode" in decode|encode) shift ;; *) echo "usage: $0 decode|encode [--tool PATH] [--rounds N] [--work DIR]" >&2; exit 2 ;; esac
tool=""
rounds=7
work=/tmp/mrv-bench
while [ $# -gt 0 ]; do
    case "$1" in
        --tool) tool="$2"; shift ;;
        --rounds) rounds="$2"; shift ;;
        --work) work="$2"; shift ;;
        *) echo "usage: $0 decode|encode [--tool PATH] [--rounds N] [--work DIR]" >&2; exit 2 ;;
    esac
    shift
done
here=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "$tool" ] || tool=$here/build/tools/ppmdtool/ppmdtool
[ -x "$tool" ] || { echo "ppmdtool not found (build it, or pass --tool)" >&2; exit 1; }
tool=$(realpath "$tool") # the runs happen in the work folder
. "$here/bench/decoder/corpus.sh"
mkdir -p "$work"
work=$(realpath "$work")
cd "$work"
make_corpus 52428800 31457280
echo "(load average at start: $(cut -d' ' -f1-3 /proc/loadavg))"
for f in include.tar bin.dat; do
    for s in "6 16" "16 256"; do
        set -- $s
        echo "== $mode $f order $1, $2 MiB"
        if [ "$mode" = decode ]; then
            make_streams "$tool" $1 $2 $f
            "$here/bench/archive/interleave.py" "$rounds" "true" \
                "7zz=7zz x -so $work/$f.o$1.pmd > /dev/null" \
                "ours=$tool d $1 $2 $work/$f.o$1.raw /dev/null"
        else
            "$here/bench/archive/interleave.py" "$rounds" "rm -f $work/peer.7z" \
                "7zz=cat $work/$f | 7zz a -t7z -m0=PPMd:o=$1:mem=$2m -mmt1 -si$f $work/peer.7z" \
                "ours=$tool e $1 $2 $work/$f /dev/null"
        fi
    done
done
