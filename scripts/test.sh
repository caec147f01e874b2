#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them all, then builds
# the thread tests with ThreadSanitizer and runs those, then builds the fuzz targets and runs each for two
# seconds (about 20 s in all). Fails on any failing test, sanitizer report or fuzzer crash.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${LOOPSTAGE_BUILD_PACKAGES[@]}" "${LOOPSTAGE_TEST_PACKAGES[@]}"
jobs=$(loopstage_jobs)

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"

echo "== check: includes keep their floors"
bash scripts/check_includes.sh

echo "== build: tests under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOPSTAGE_SANITIZE=address,undefined >/dev/null
cmake --build build/asan -j "$jobs"
echo "== run: all tests (address, undefined)"
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 300

echo "== build: thread tests under ThreadSanitizer"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOPSTAGE_SANITIZE=thread -DLOOPSTAGE_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target loopstage_thread_tests
echo "== run: thread tests (thread)"
# ThreadSanitizer cannot map its shadow memory under the large address-space randomisation of newer
# kernels; run it with randomisation off when setarch allows.
if setarch "$(uname -m)" -R true 2>/dev/null; then
    setarch "$(uname -m)" -R ctest --test-dir build/tsan -L threads --output-on-failure -j "$jobs" --timeout 300
else
    ctest --test-dir build/tsan -L threads --output-on-failure -j "$jobs" --timeout 300
fi

echo "== fuzz: every fuzz target for 2 s"
bash scripts/fuzz.sh 2
