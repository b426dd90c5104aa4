#!/bin/sh
# Screenshots of the stub under Wine for the documentation: the main dialog,
# the replace dialog and the folder chooser at 96 dpi, and the main dialog
# again at 192 dpi (a screen at 200 %), written to docs/*.png.
# Usage: scripts/screenshots.sh [i686 build folder]   (default build/i686,
# built with the mingw toolchain; the script builds what it needs)
set -eu
MRV_ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$MRV_ROOT/build/i686}
cd "$MRV_ROOT"
[ -f "$BUILD/CMakeCache.txt" ] ||
    cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$MRV_ROOT/cmake/toolchain-i686-mingw.cmake" >/dev/null
cmake --build "$BUILD" -j2 --target mrvstub gui_driver gui_marker >/dev/null

if [ -z "${MRV_SCREENSHOT_DISPLAY:-}" ]; then
    # Run again inside a display of our own.
    export MRV_SCREENSHOT_DISPLAY=1
    exec "$MRV_ROOT/scripts/with-display.sh" "$0" "$BUILD"
fi

. "$MRV_ROOT/scripts/wine-env.sh"
mrv_wine_prefix
driver="$BUILD/tests/gui/gui_driver.exe"
stub="$BUILD/ui/mrvstub.exe"
marker="$BUILD/tests/gui/marker.exe"
mkdir -p docs

# Wine takes the screen's density from the user's desktop settings when its
# server starts; the prefix is left at 96 dpi afterwards.
set_dpi() {
    wineserver -k 2>/dev/null || true
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
trap 'set_dpi 96; wineserver -k 2>/dev/null || true' EXIT

# The program is shown where a user would have saved it, not in the build
# tree; the folder is emptied of the poses' files before and after.
downloads='C:\Users\Public\Downloads'
work="$WINEPREFIX/drive_c/users/Public/Downloads"
mkdir -p "$work"
clear_downloads() { rm -f "$work/setup.exe" "$work/lisez-moi.txt" "$work/pose-ready" "$work/pose-done"; }
trap 'clear_downloads; set_dpi 96; wineserver -k 2>/dev/null || true' EXIT

# pose output: takes the picture of one pose into docs/OUTPUT.
shoot() {
    pose=$1
    out=$2
    clear_downloads
    wine "$driver" --pose "$pose" "$stub" "$marker" "$downloads" &
    pid=$!
    i=0
    while [ ! -f "$work/pose-ready" ]; do
        i=$((i + 1))
        if [ $i -gt 300 ] || ! kill -0 $pid 2>/dev/null; then
            echo "pose $pose did not come up" >&2
            exit 1
        fi
        sleep 0.1
    done
    # The window's rectangle, with a margin for its shadow-free frame.
    read -r x y w h <"$work/pose-ready"
    xwd -root -silent | /usr/bin/convert xwd:- -crop "$((w + 16))x$((h + 16))+$((x - 8))+$((y - 8))" +repage \
        "docs/$out"
    touch "$work/pose-done"
    wait $pid || true
    echo "docs/$out"
}

set_dpi 96
for pose in main replace chooser; do
    shoot $pose "screenshot-$pose.png"
done
set_dpi 192
shoot main screenshot-main-192dpi.png
