#!/bin/sh
# The demo command: installs what is missing, builds the packer (native) and
# the Win32 stub (i686), packs samples/demo into a self-extracting program,
# runs it under Wine (in a private Xvfb display when there is none), takes a
# screenshot of its dialog, presses "Extraire", and shows what it extracted.
set -eu
MRV_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$MRV_ROOT"
native=${MRV_DEMO_NATIVE:-build/native}
i686=${MRV_DEMO_I686:-build/i686}

if [ -z "${MRV_DEMO_DISPLAY:-}" ]; then
    ./scripts/install-deps.sh
    echo "== building the packer (native) and the stub (i686)"
    cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$native" -j2 --target mrvpack mrvx >/dev/null
    cmake -S . -B "$i686" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$MRV_ROOT/cmake/toolchain-i686-mingw.cmake" >/dev/null
    cmake --build "$i686" -j2 --target mrvstub gui_driver >/dev/null
    # The rest runs inside a display of our own when there is none.
    export MRV_DEMO_DISPLAY=1
    exec ./scripts/with-display.sh "$0"
fi

. ./scripts/wine-env.sh
mrv_wine_prefix

work=$MRV_ROOT/build/demo
out=$work/extracted
rm -rf "$work"
mkdir -p "$out"
setup=$work/marvok-demo.exe
winout="Z:$(echo "$out" | tr / '\\')"

echo "== packing samples/demo into $setup"
"$native"/tools/mrvpack/mrvpack --sfx="$i686/ui/mrvstub.exe" -q \
    --title "MARVOK demo" --about "MARVOK Self-Extracting demo: samples/demo, packed by mrvpack" \
    --dest "$winout" "$setup" samples/demo/
echo "   $(stat -c %s "$setup") bytes: the stub ($(stat -c %s "$i686/ui/mrvstub.exe") bytes) and the archive"
"$native"/tools/mrvx/mrvx l "$setup" | sed 's/^/   /'

echo "== running it under Wine"
rm -f "$work/demo-ready" "$work/demo-go"
wine "$i686"/tests/gui/gui_driver.exe --demo "$setup" "$work" >"$work/driver.log" 2>&1 &
driver=$!
i=0
while [ ! -f "$work/demo-ready" ]; do
    i=$((i + 1))
    if [ $i -gt 300 ] || ! kill -0 $driver 2>/dev/null; then
        cat "$work/driver.log"
        echo "the program's window did not come up" >&2
        exit 1
    fi
    sleep 0.1
done
read -r x y w h <"$work/demo-ready"
shot=$work/demo-dialog.png
xwd -root -silent | /usr/bin/convert xwd:- -crop "$((w + 16))x$((h + 16))+$((x - 8))+$((y - 8))" +repage "$shot"
touch "$work/demo-go"
code=0
wait $driver || code=$?
wineserver -k 2>/dev/null || true
sed 's/^/   /' "$work/driver.log"
if [ $code -ne 0 ]; then
    echo "the self-extracting program ended with $code" >&2
    exit 1
fi

echo "== extracted into $out"
(cd "$out" && find . -type f | sort | while read -r f; do
    printf '   %-28s %8s bytes  %s\n' "$f" "$(stat -c %s "$f")" "$(date -u -r "$f" '+%Y-%m-%d %H:%M:%S UTC')"
done)
if diff -r samples/demo "$out" >/dev/null; then
    echo "   identical to samples/demo"
else
    echo "   DIFFERS from samples/demo" >&2
    exit 1
fi
echo "== screenshot of the dialog: $shot"
