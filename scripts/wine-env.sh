# Sourced by the scripts that run Windows programs: a private Wine prefix and
# the settings that keep Wine quiet and fast.
# Callers set MRV_ROOT; an interactive shell falls back to the git work tree.
MRV_ROOT=${MRV_ROOT:-$(git rev-parse --show-toplevel 2>/dev/null || pwd)}
export WINEPREFIX=${MRV_WINEPREFIX:-$MRV_ROOT/build/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8
unset LC_ALL

# Creates the prefix once. A prefix made before 32-bit Wine was installed
# cannot run 32-bit programs (they exit 53): such a prefix is made anew.
mrv_wine_prefix() {
    if [ -f "$WINEPREFIX/.mrv-ready" ] && [ -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
        return 0
    fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    # Without a window manager Wine waits ~2 s whenever a window closes; a
    # virtual desktop avoids that and draws title bars for the screenshots.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    wineserver -w
    if [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
        echo "wine prefix $WINEPREFIX has no 32-bit support (is wine32:i386 installed?)" >&2
        return 1
    fi
    touch "$WINEPREFIX/.mrv-ready"
}
