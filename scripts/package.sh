#!/bin/sh
# Makes the packages from this tree: a Debian package (mrvpack, mrvx, the
# i686 and x86_64 stubs, man pages, documentation) and a Windows zip
# (mrvpack.exe, mrvx.exe and mrvstub.exe, i686, with the documentation).
#
#   scripts/package.sh [OUT]     (default: build/package)
#
# Builds its own release trees in OUT/build (again when run again: only what
# changed) and writes OUT/marvok_VERSION-1_amd64.deb and
# OUT/marvok-VERSION-win32.zip. The same sources give the same bytes: the
# compilers see the source and build folders under fixed names, and every
# packed file has the time of SOURCE_DATE_EPOCH (by default the time of the
# last commit).
set -eu
MRV_ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$MRV_ROOT/build/package}
"$MRV_ROOT/scripts/install-deps.sh" || { echo "installing the dependencies failed" >&2; exit 2; }
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
BUILD=$OUT/build
JOBS=${MRV_JOBS:-$(nproc 2>/dev/null || echo 2)}

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$MRV_ROOT" log -1 --format=%ct 2>/dev/null || echo 315532800)
fi
export SOURCE_DATE_EPOCH
# (zip holds local times: the same zone, or the same epoch packs differently)
export TZ=UTC LC_ALL=C.UTF-8

# Paths inside the binaries (file names of assertions, debug information
# before it is stripped, and so the build id of the Linux programs) become
# src/ and build/ whatever folder the tree and the build are in; the build
# folder's map comes last so that it wins when the build is inside the tree.
maps="-ffile-prefix-map=$MRV_ROOT=src -ffile-prefix-map=$BUILD=build"

build() { # build NAME TARGETS... : configures OUT/build/NAME, builds the targets
    name=$1; shift
    dir=$BUILD/$name
    log=$BUILD/$name.log
    mkdir -p "$dir"
    echo "building $name ($*)"
    # The install does not build everything first: the targets it needs are
    # built here, the tests and helpers are not.
    if ! { cmake -S "$MRV_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DMRV_TESTS=OFF \
               -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
               -DCMAKE_C_FLAGS="$maps" -DCMAKE_CXX_FLAGS="$maps" $toolchain $extra &&
           cmake --build "$dir" -j "$JOBS" --target "$@"; } >"$log" 2>&1; then
        echo "building $name failed (see $log):" >&2
        grep -E 'error|Error' "$log" | head -20 >&2
        exit 1
    fi
}
pack() { # pack NAME: runs CPack in OUT/build/NAME, copies the package to OUT
    dir=$BUILD/$1
    rm -rf "$dir/packages"
    (cd "$dir" && cpack -B "$dir/packages") >>"$BUILD/$1.log" 2>&1 ||
        { echo "packing $1 failed (see $BUILD/$1.log)" >&2; tail -20 "$BUILD/$1.log" >&2; exit 1; }
    for package in "$dir"/packages/*.deb "$dir"/packages/*.zip; do
        [ -f "$package" ] || continue
        cp "$package" "$OUT/"
        echo "$OUT/$(basename "$package")"
    done
}

extra=""
toolchain="-DCMAKE_TOOLCHAIN_FILE=$MRV_ROOT/cmake/toolchain-x86_64-mingw.cmake"
build x86_64 mrvstub
toolchain="-DCMAKE_TOOLCHAIN_FILE=$MRV_ROOT/cmake/toolchain-i686-mingw.cmake"
build i686 mrvstub mrvpack mrvx
pack i686
toolchain=""
extra="-DMRV_STUB_I686=$BUILD/i686/ui/mrvstub.exe -DMRV_STUB_X86_64=$BUILD/x86_64/ui/mrvstub.exe"
build native mrvpack mrvx mrv_compressed_docs
pack native
