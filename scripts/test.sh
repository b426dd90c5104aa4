#!/bin/sh
# The test command: installs what is missing, builds every target (native,
# i686 and x86_64) and runs every test: native unit tests, the same tests and
# the Win32-only ones under Wine, the GUI scenarios of the real program, and
# the independent checks of the compressed format. Ends with one line:
# 'N passed, M failed'; exits non-zero when anything failed.
set -u
MRV_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$MRV_ROOT"
JOBS=${MRV_JOBS:-$(nproc 2>/dev/null || echo 2)}

./scripts/install-deps.sh || { echo "installing the dependencies failed"; exit 2; }

status=0
build() { # build DIR [cmake options...]
    dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$dir.configure.log" 2>&1 \
        || { echo "configure failed: $dir (see $dir.configure.log)"; tail -20 "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j "$JOBS" >"$dir.build.log" 2>&1 \
        || { echo "build failed: $dir (see $dir.build.log)"; grep -E 'error|Error' "$dir.build.log" | head -20; return 1; }
}
run_ctest() { # run_ctest DIR [ctest options...]; $wrap runs ctest (a display, say)
    dir=$1; shift
    rm -rf "$dir/test-results" "$dir/ctest-junit.xml"
    mkdir -p "$dir/test-results"
    $wrap ctest --test-dir "$dir" --output-junit ctest-junit.xml --output-on-failure --timeout 900 "$@" \
        >"$dir.test.log" 2>&1
    tail -3 "$dir.test.log" | sed "s|^|$(basename "$dir"): |"
}
wrap=""

mkdir -p build
dirs=""
if build build/native; then
    run_ctest build/native
    dirs="$dirs build/native"
else
    status=1
fi

# The same native tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (the oracle only runs our tools against 7zz: once, above, is enough).
if build build/asan -DMRV_SANITIZE=ON; then
    run_ctest build/asan -E oracle
    dirs="$dirs build/asan"
else
    status=1
fi

# A bounded fuzz run of every target (and its regression inputs); each target
# counts as one test in the summary.
mkdir -p build/fuzz-run
./scripts/fuzz.sh "${MRV_FUZZ_SECONDS:-60}" >build/fuzz-run.log 2>&1
sed 's/^/fuzz: /' build/fuzz-run.log | tail -6
{
    echo '<?xml version="1.0" encoding="UTF-8"?><testsuite name="fuzz">'
    for t in archive decode path configuration; do
        line=$(grep "^fuzz $t:" build/fuzz-run.log || true)
        case "$line" in
        *", ok") echo "<testcase name=\"fuzz_$t\" status=\"run\"/>" ;;
        *) echo "<testcase name=\"fuzz_$t\" status=\"fail\"><failure message=\"see build/fuzz-run.log\"/></testcase>" ;;
        esac
    done
    echo '</testsuite>'
} >build/fuzz-run/ctest-junit.xml
dirs="$dirs build/fuzz-run"

. ./scripts/wine-env.sh
mrv_wine_prefix || { echo "the Wine prefix could not be made"; status=1; }
for arch in i686 x86_64; do
    if build "build/$arch" -DCMAKE_TOOLCHAIN_FILE="$MRV_ROOT/cmake/toolchain-$arch-mingw.cmake"; then
        # One private X display for all the Windows programs of this build.
        wrap=./scripts/with-display.sh
        run_ctest "build/$arch"
        wrap=""
        wineserver -k 2>/dev/null
        dirs="$dirs build/$arch"
    else
        status=1
    fi
done

python3 scripts/summarize-tests.py $dirs || status=1
[ $status -eq 0 ] || echo "some builds or tests failed: see build/*.log"
exit $status
