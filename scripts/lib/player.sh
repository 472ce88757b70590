# Sourced by the scripts that play scenarios: installs what is missing and builds Tarnwick.dll and
# the scenario player in the build tree (quietly; a failing build shows its output).
build_player() {
    local root=$1 build=$2 log
    "$root/scripts/install-deps"
    log=$(mktemp)
    if ! { cmake --preset mingw-i686 -S "$root" -B "$build" && cmake --build "$build" -j"$(nproc)" --target tarnwick-play; } >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
}
