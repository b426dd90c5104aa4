#!/bin/sh
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, one after the
# other, from the writer's seeds and the corpus kept in build/fuzz/corpus,
# after replaying the regression inputs in fuzz/regressions/<target>/.
# Prints one line per target with the executions run; exits non-zero when
# any target crashed, hung or ran out of memory (the input that did it is
# left in build/fuzz/artifacts/).
#
# usage: scripts/fuzz.sh [seconds per target, default 60] [target...]
set -eu

cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-archive decode path configuration}
build=$(pwd)/build/fuzz

CC=clang CXX=clang++ cmake -S . -B $build -DMRV_FUZZ=ON -DMRV_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >$build.configure.log 2>&1 \
    || { echo "fuzz: configure failed, see $build.configure.log"; exit 1; }
names=""
for t in $targets; do names="$names fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build $build -j2 --target $names fuzz_make_seeds >$build.build.log 2>&1 \
    || { echo "fuzz: build failed, see $build.build.log"; exit 1; }

rm -rf $build/seeds
for t in archive decode path configuration; do
    mkdir -p $build/seeds/$t $build/corpus/$t
done
mkdir -p $build/artifacts $build/logs
$build/fuzz/fuzz_make_seeds $build/seeds

status=0
for t in $targets; do
    bin=$build/fuzz/fuzz_$t
    log=$build/logs/$t.log
    replayed=0
    if [ -d fuzz/regressions/$t ] && [ -n "$(ls -A fuzz/regressions/$t)" ]; then
        replayed=$(ls fuzz/regressions/$t | wc -l)
        if ! $bin -timeout=20 fuzz/regressions/$t/* >$build/logs/$t.regressions.log 2>&1; then
            echo "fuzz $t: a regression input fails again, see $build/logs/$t.regressions.log"
            status=1
            continue
        fi
    fi
    result=ok
    $bin -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix=$build/artifacts/$t- \
        $build/corpus/$t $build/seeds/$t >$log 2>&1 || { result="CRASH, see $log"; status=1; }
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' $log | tail -n 1)
    echo "fuzz $t: ${runs:-0} executions in ${seconds} s, $replayed regression inputs replayed, $result"
done
exit $status
