#!/bin/sh
# Builds the benchmark drivers against a Release build of the project.
# Usage: bench/archive/build.sh [BUILD_DIR]   (default build/bench-release)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build/bench-release}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DMRV_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target mrvcore mrvdecoder mrvwriter >/dev/null
LIBS="$BUILD/tools/writer/libmrvwriter.a $BUILD/libmrvcore.a $BUILD/decoder/libmrvdecoder.a"
CXX="g++ -std=c++17 -O2 -I$ROOT"
$CXX -o "$BUILD/extract_stored" "$ROOT/bench/archive/extract_stored.cpp" $LIBS
$CXX -o "$BUILD/make_stored" "$ROOT/bench/archive/make_stored.cpp" $LIBS
$CXX -o "$BUILD/crc_speed" "$ROOT/bench/archive/crc_speed.cpp" $LIBS -lz
echo "$BUILD"
