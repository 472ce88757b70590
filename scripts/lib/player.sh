# Sourced by the scripts that play scenarios: installs what is missing and builds Tarnwick.dll and
# the scenario player in the build tree (quietly; a failing build shows its output). A third
# argument names another preset: extras-i686 builds Tarnwick with extras in its own tree.
build_player() {
    local root=$1 build=$2 preset=${3:-mingw-i686} log
    "$root/scripts/install-deps"
    log=$(mktemp)
    if ! { cmake --preset "$preset" -S "$root" -B "$build" && cmake --build "$build" -j"$(nproc)" --target tarnwick-play; } >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
}
