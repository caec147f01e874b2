#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang 14 (build/fuzz) and runs each in turn for the given
# number of seconds (default 60) on a fresh copy of its seed corpus, fuzz/corpus/<target>/. Stops at the
# first target that crashes, leaks, times out or breaks one of its rules, naming the target and the
# input that did it (kept under build/fuzz/crashes/).
#   scripts/fuzz.sh [seconds per target] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${LOOPSTAGE_BUILD_PACKAGES[@]}" "${LOOPSTAGE_FUZZ_PACKAGES[@]}"

seconds=${1:-60}
shift || true
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz: seconds per target must be a whole number above 0, not '$seconds'" >&2
    exit 2
fi
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

echo "== build: fuzz targets (clang 14, libFuzzer + AddressSanitizer + UndefinedBehaviorSanitizer)"
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOPSTAGE_FUZZ=ON \
    -DLOOPSTAGE_TESTS=OFF -DLOOPSTAGE_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(loopstage_jobs)" --target loopstage_fuzzers

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
work=build/fuzz/run
crashes=build/fuzz/crashes
mkdir -p "$crashes"
ran=0
for target in "${targets[@]}"; do
    binary=build/fuzz/fuzz/fuzz_$target
    if [ ! -x "$binary" ] || [ ! -d "fuzz/corpus/$target" ]; then
        echo "fuzz: no target '$target' (fuzz/$target.cpp with a seed corpus fuzz/corpus/$target/)" >&2
        exit 2
    fi
    echo "== fuzz: $target for ${seconds} s"
    rm -rf "${work:?}/$target"
    mkdir -p "$work/$target/corpus"
    cp fuzz/corpus/"$target"/* "$work/$target/corpus/"
    rm -f "$crashes/$target"-*
    log=$work/$target/log.txt
    if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/$target-" "$work/$target/corpus" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        input=$(ls -1 "$crashes/$target"-* 2>/dev/null | head -n 1 || true)
        echo "fuzz: $target FAILED; input: ${input:-none written (see $log)}" >&2
        if [ -n "$input" ]; then
            echo "fuzz: reproduce with: $binary $input" >&2
            echo "fuzz: the input, first 256 bytes:" >&2
            head -c 256 "$input" | od -A d -c >&2
        fi
        echo "fuzz: $ran passed, 1 failed"
        exit 1
    fi
    grep -a -E "^stat::number_of_executed_units|^Done [0-9]+ runs" "$log" | tail -n 1 || true
    ran=$((ran + 1))
done
echo "fuzz: $ran passed, 0 failed"
