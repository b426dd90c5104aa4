#!/bin/bash
# Decoder and encoder speed against 7-Zip (7zz) on the same machine in one
# run, and our peak memory. Prints a Markdown table of MB/s (10^6 bytes of
# uncompressed data per second, median of the runs) and the ratio ours/peer.
#
#   bench/decoder/run.sh [--tool PATH] [--runs N] [--work DIR] [--quick]
#
# Corpus: the first 50 MiB of a tar of /usr/include and 30 MiB of
# /usr/bin binaries (files over 20 kB, in name order). Settings: order 6 with
# 16 MiB and order 16 with 256 MiB. Decoding: ours on the raw stream against
# `7zz x` of the same stream in a .pmd file (same model, same coder).
# Encoding: ours against `7zz a -t7z -m0=PPMd` fed through a pipe (so that it
# keeps the requested memory), single-threaded. ppmdtool takes its model
# block with transparent huge pages on Linux, as 7zz does for its own.
set -eu

tool=""
runs=5
work=/tmp/mrv-bench
quick=0
while [ $# -gt 0 ]; do
    case "$1" in
        --tool) tool="$2"; shift ;;
        --runs) runs="$2"; shift ;;
        --work) work="$2"; shift ;;
        --quick) quick=1 ;;
        *) echo "usage: $0 [--tool PATH] [--runs N] [--work DIR] [--quick]" >&2; exit 2 ;;
    esac
    shift
done
here=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "$tool" ]; then
    for candidate in "$here"/build/tools/ppmdtool/ppmdtool "$here"/build*/tools/ppmdtool/ppmdtool; do
        [ -x "$candidate" ] && { tool=$candidate; break; }
    done
fi
[ -x "$tool" ] || { echo "ppmdtool not found (build it, or pass --tool)" >&2; exit 1; }
tool=$(realpath "$tool") # the runs happen in the work folder
for c in 7zz hyperfine python3; do command -v $c >/dev/null || { echo "$c missing" >&2; exit 1; }; done

mkdir -p "$work"
cd "$work"
. "$here/bench/decoder/corpus.sh"
if [ $quick -eq 1 ]; then make_corpus 8388608 4194304; else make_corpus 52428800 31457280; fi

echo "| data | setting | decode ours MB/s | decode 7zz .pmd MB/s | ratio (CPU-time ratio) | encode ours MB/s | encode 7zz .7z MB/s | ratio (CPU-time ratio) | ours peak RSS decode / encode |"
echo "|---|---|---|---|---|---|---|---|---|"
echo "(load average at start: $(cut -d' ' -f1-3 /proc/loadavg))" >&2
for f in include.tar bin.dat; do
    size=$(stat -c %s $f)
    for s in "6 16" "16 256"; do
        set -- $s
        o=$1 m=$2
        make_streams "$tool" $o $m $f
        hyperfine -N --style none --warmup 1 --runs "$runs" --export-json dec.json \
            "$tool d $o $m $f.o$o.raw /dev/null" \
            "7zz x -so $f.o$o.pmd" > /dev/null
        # 7zz shrinks the model for inputs it can measure, even on stdin when
        # that is a file: a pipe keeps the requested memory. Checked here.
        peer_enc="cat $f | 7zz a -t7z -m0=PPMd:o=$o:mem=${m}m -mmt1 -si peer.7z > /dev/null"
        rm -f peer.7z
        bash -c "$peer_enc"
        log=20; k=$m; while [ $k -gt 1 ]; do k=$((k / 2)); log=$((log + 1)); done
        method=$(7zz l -slt peer.7z | sed -n 's/^Method = //p' | tail -n1)
        [ "$method" = "PPMD:o$o:mem$log" ] || { echo "7zz used $method, not o$o with ${m} MiB" >&2; exit 1; }
        hyperfine --style none --warmup 1 --runs "$runs" --export-json enc.json \
            --prepare "rm -f peer.7z" \
            "$tool e $o $m $f /dev/null" \
            "$peer_enc" > /dev/null
        rss_d=$( { /usr/bin/time -f %M "$tool" d $o $m $f.o$o.raw /dev/null; } 2>&1 | tail -n1)
        rss_e=$( { /usr/bin/time -f %M "$tool" e $o $m $f /dev/null; } 2>&1 | tail -n1)
        python3 - "$f" "o$o/${m}MiB" "$size" "$rss_d" "$rss_e" <<'PY'
import json, sys
name, setting, size, rss_d, rss_e = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
def speeds(path):
    r = json.load(open(path))["results"]
    wall = [size / 1e6 / x["median"] for x in r]
    cpu = [x["user"] + x["system"] for x in r]
    return wall[0], wall[1], cpu[1] / cpu[0]
do, dp, dc = speeds("dec.json")
eo, ep, ec = speeds("enc.json")
print(f"| {name} | {setting} | {do:.1f} | {dp:.1f} | {do/dp:.2f}x ({dc:.2f}x) | {eo:.1f} | {ep:.1f} | {eo/ep:.2f}x ({ec:.2f}x) | {rss_d/1024:.1f} / {rss_e/1024:.1f} MiB |")
PY
        rm -f $f.o$o.pmd $f.o$o.raw dec.json enc.json peer.7z
    done
done
