# Sourced by scripts/test: the outline's fuzz target (tests/fuzz), built natively with Clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer and run for a while beside the Wine
# tests. New inputs it finds go to the build tree; the seeds in tests/fuzz/corpus stay as they are.

# Whether Clang's fuzzer runtime is there (Debian's libclang-rt-dev, which install-deps brings).
fuzzer_runtime_present() {
    local runtime_dir
    runtime_dir=$(clang++ --print-runtime-dir 2>/dev/null) || return 1
    [ -f "$runtime_dir/libclang_rt.fuzzer-x86_64.a" ]
}

# Builds the target in $1/fuzz and starts it for $2 seconds in the background; FUZZ_PID is its
# process, FUZZ_LOG its output.
start_outline_fuzz() {
    local root=$1 build=$2 seconds=$3
    local tree=$build/fuzz
    FUZZ_LOG=$tree/fuzz.log
    cmake -S "$root/tests/fuzz" -B "$tree" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build "$tree" -j"${TARNWICK_JOBS:-$(nproc)}" >/dev/null
    mkdir -p "$tree/found"
    "$tree/outline_fuzz" -max_total_time="$seconds" -dict="$root/tests/fuzz/outline.dict" \
        -artifact_prefix="$tree/" -print_final_stats=1 "$tree/found" "$root/tests/fuzz/corpus" >"$FUZZ_LOG" 2>&1 &
    FUZZ_PID=$!
}

# Waits for the run; false when it found a fault, whose input libFuzzer saved beside the log.
finish_outline_fuzz() {
    if wait "$FUZZ_PID"; then
        echo "test: fuzz $(grep -m1 '^Done' "$FUZZ_LOG")"
        return 0
    fi
    echo "test: the outline's fuzz target failed ($FUZZ_LOG):" >&2
    grep -E 'outline fuzz|ERROR|SUMMARY|Test unit' "$FUZZ_LOG" >&2 || tail -20 "$FUZZ_LOG" >&2
    return 1
}
