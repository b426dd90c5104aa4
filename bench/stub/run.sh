#!/bin/sh
# The self-extractor against the console extractor under Wine, on the same
# archive in the same display: `wine SETUP.exe /Y /D=...` (dialog shown,
# automatic mode, exit code checked) and `wine mrvx.exe x`, timed in
# interleaved rounds (bench/archive/interleave.py); then one more run of the
# self-extractor beside answer_probe.exe, which counts how often its window
# answers a message within 200 ms, and the two programs' outputs compared.
#
# usage: bench/stub/run.sh [--cells 1,2] [--rounds N] [--size BYTES] [--doc DIR]
#                          [--mrvpack PATH] [--stub PATH] [--mrvx PATH] [--keep]
#   cell 1: many files, a copy of DIR (default /usr/share/doc, links followed),
#           compressed, order 6, 16 MiB, solid
#   cell 2: one stored entry (-m0) of BYTES random bytes (default 1 GiB; k/m/g)
# Defaults: both cells, 3 rounds, the project's builds (made when missing).
# Work files go to build/bench-stub/ and are removed at the end unless --keep.
set -eu
MRV_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$MRV_ROOT"

cells=1,2
rounds=3
size=1g
doc=/usr/share/doc
pack=build/native/tools/mrvpack/mrvpack
stub=build/i686/ui/mrvstub.exe
mrvx=build/i686/tools/mrvx/mrvx.exe
keep=0
usage() {
    sed -n '9,15p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in --keep) ;; *) [ $# -ge 2 ] || usage ;; esac
    case "$1" in
        --cells) cells=$2; shift ;;
        --rounds) rounds=$2; shift ;;
        --size) size=$2; shift ;;
        --doc) doc=$2; shift ;;
        --mrvpack) pack=$2; shift ;;
        --stub) stub=$2; shift ;;
        --mrvx) mrvx=$2; shift ;;
        --keep) keep=1 ;;
        *) usage ;;
    esac
    shift
done
case "$size" in
    *[kK]) bytes=$((${size%?} * 1024)) ;;
    *[mM]) bytes=$((${size%?} * 1024 * 1024)) ;;
    *[gG]) bytes=$((${size%?} * 1024 * 1024 * 1024)) ;;
    *) bytes=$size ;;
esac

# Only the project's own outputs are built here; a path given on the command
# line must already exist.
if [ ! -x build/native/tools/mrvpack/mrvpack ] &&
    [ "$pack" = build/native/tools/mrvpack/mrvpack ]; then
    cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/native -j2 --target mrvpack >/dev/null
fi
if { [ ! -f build/i686/ui/mrvstub.exe ] && [ "$stub" = build/i686/ui/mrvstub.exe ]; } ||
    { [ ! -f build/i686/tools/mrvx/mrvx.exe ] && [ "$mrvx" = build/i686/tools/mrvx/mrvx.exe ]; }; then
    cmake -S . -B build/i686 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$MRV_ROOT/cmake/toolchain-i686-mingw.cmake" >/dev/null
    cmake --build build/i686 -j2 --target mrvstub mrvx >/dev/null
fi
for f in "$pack" "$stub" "$mrvx"; do
    [ -f "$f" ] || { echo "missing: $f" >&2; exit 1; }
done
pack=$(realpath "$pack") stub=$(realpath "$stub") mrvx=$(realpath "$mrvx")

work=$MRV_ROOT/build/bench-stub
probe=$work/answer_probe.exe
mkdir -p "$work"
if [ ! -f "$probe" ] || [ bench/stub/answer_probe.cpp -nt "$probe" ]; then
    i686-w64-mingw32-g++ -O2 -Wall -static -o "$probe" bench/stub/answer_probe.cpp
fi

# Everything below runs inside one display: the current one, or one Xvfb.
if [ -z "${MRV_BENCH_DISPLAY:-}" ]; then
    export MRV_BENCH_DISPLAY=1
    exec ./scripts/with-display.sh "$0" --cells "$cells" --rounds "$rounds" --size "$bytes" \
        --doc "$doc" --mrvpack "$pack" --stub "$stub" --mrvx "$mrvx" \
        $([ $keep -eq 1 ] && echo --keep)
fi

. ./scripts/wine-env.sh
mrv_wine_prefix
# One server for every command of the run, started before the first timed
# one, so that neither side pays for its start-up or the desktop's.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p
wine cmd /c exit
trap 'wineserver -k 2>/dev/null || true' EXIT

# printf, not echo: dash's echo would read the backslashes as escapes.
file_count() { find "$1" -type f | wc -l; }
file_bytes() { find "$1" -type f -printf '%s\n' | awk '{ n += $1 } END { print n + 0 }'; }
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }

echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "commit:  $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . 2>/dev/null || echo ' (with changes)')"
echo "machine: $(nproc) cores, $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -1); $(wine --version)"
echo "stub:    $stub ($(stat -c %s "$stub") bytes)"
echo "mrvx:    $mrvx"
echo "rounds:  $rounds"

# Packs $cell/input with $pack_options, times both programs, probes the
# window, compares the outputs.
run_cell() {
    setup=$cell/setup.exe
    out_stub=$cell/out-stub
    out_mrvx=$cell/out-mrvx
    code=0
    "$pack" -q $pack_options --sfx="$stub" --auto "$setup" "$cell/input/" || code=$?
    # 1 is a warning (names that collide on Windows, say): the archive is whole.
    [ $code -le 1 ] || { echo "mrvpack failed ($code)" >&2; exit 1; }
    echo "archive: $(file_count "$cell/input") files, $(file_bytes "$cell/input") bytes" \
        "-> $(stat -c %s "$setup") bytes ($pack_options)"

    prepare="rm -rf '$out_stub' '$out_mrvx' && mkdir '$out_stub' '$out_mrvx' && sync"
    run_stub="wine '$setup' /Y '/D=$(winpath "$out_stub")'"
    run_mrvx="wine '$mrvx' x -q -y -o '$(winpath "$out_mrvx")' '$(winpath "$setup")'"
    echo "timing $rounds rounds of each ..."
    INTERLEAVE_ALL=1 python3 bench/archive/interleave.py "$rounds" "$prepare" \
        "stub=$run_stub" "mrvx=$run_mrvx" >"$cell/times.txt"
    cat "$cell/times.txt"
    awk '$2 == "median" && $1 == "stub" { s = $3 } $2 == "median" && $1 == "mrvx" { m = $3 }
         END { printf "ratio stub/mrvx (medians): %.2f\n", s / m }' "$cell/times.txt"

    # The preparation empties both folders, so the timed runs leave one output
    # at most: the probed run of the self-extractor and one more run of mrvx
    # make the two that are compared.
    sh -c "$prepare"
    start=$(date +%s%N)
    eval "$run_stub" &
    pid=$!
    wine "$probe" MRVSELF || echo "(the probe ended with $?)"
    code=0
    wait $pid || code=$?
    echo "probed run: $((($(date +%s%N) - start) / 1000000)) ms, exit code $code"
    [ $code -eq 0 ] || { echo "the self-extractor ended with $code" >&2; exit 1; }
    eval "$run_mrvx" || { echo "mrvx ended with $?" >&2; exit 1; }
    if [ -z "$(ls -A "$out_stub")" ]; then
        echo "the self-extractor wrote nothing" >&2
        exit 1
    fi
    if diff -r "$out_stub" "$out_mrvx" >"$cell/diff.txt"; then
        echo "outputs identical: $(file_count "$out_stub") files, $(file_bytes "$out_stub") bytes"
    else
        head -5 "$cell/diff.txt"
        echo "the two outputs differ" >&2
        exit 1
    fi
}

for c in $(echo "$cells" | tr , ' '); do
    cell=$work/cell$c
    rm -rf "$cell"
    mkdir -p "$cell/input"
    case $c in
        1)
            echo
            echo "== cell 1: many files, a copy of $doc, order 6, 16 MiB"
            cp -rL "$doc" "$cell/input/" 2>/dev/null || true
            pack_options="-o 6 -M 16"
            ;;
        2)
            echo
            echo "== cell 2: one stored entry of $bytes bytes"
            head -c "$bytes" /dev/urandom >"$cell/input/big.bin"
            pack_options="-m0"
            ;;
        *)
            echo "no cell $c" >&2
            exit 2
            ;;
    esac
    run_cell
    [ $keep -eq 1 ] || rm -rf "$cell"
done
