# Sourced by the scripts: a private X display (Xvfb) and a persistent wineserver with a private
# prefix inside the build tree, both stopped when the calling script exits.

start_wine_session() {
    local build=$1
    export WINEPREFIX="$build/wineprefix"
    export WINEARCH=win32
    export WINEDEBUG=-all
    # No Mono or Gecko installer dialogs, and no debugger that would wait forever on a crash.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

    local displayfile
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$displayfile" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$displayfile")"
    rm -f "$displayfile"
    trap stop_wine_session EXIT

    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine-session: making the wine prefix in $WINEPREFIX"
    fi
    # Persistent before the first start; a server that already runs for this prefix is kept.
    mkdir -p "$WINEPREFIX"
    wineserver -p 2>/dev/null || true
    wineboot -i >/dev/null 2>&1 || true
    link_wine_fonts
    unmanage_wine_windows
}

# Xvfb runs no window manager, and Wine waits for one to withdraw every window it closes: about 2 s
# at the end of each program that made a window, until that wait times out. Windows that no window
# manager manages are closed at once, as on Windows.
unmanage_wine_windows() {
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
}

# Debian's Wine does not load its own fonts (fonts-wine: Tahoma, Marlett, the system fonts) from
# /usr/share/wine/fonts, and menus drawn without them look unlike Windows' (Marlett draws the
# arrows, check marks and window-button glyphs). Windows keeps its fonts in its Fonts folder:
# they are linked there.
link_wine_fonts() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
    [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] || return 0
    for font in /usr/share/wine/fonts/*; do
        [ -e "$fonts/$(basename "$font")" ] || ln -s "$font" "$fonts/"
    done
}

stop_wine_session() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" >/dev/null 2>&1 || true
}
