#!/usr/bin/env bash
# Builds the product and runs it. With no arguments: the session demo in fast simulated time, its mix, one
# screenshot per screen or popup shown and the last screen written to build/demo/.
# Any arguments are passed to loopstage as they are (see `scripts/run.sh --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${LOOPSTAGE_BUILD_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOOPSTAGE_TESTS=OFF -DLOOPSTAGE_BENCH=OFF >/dev/null
cmake --build build/release -j "$(loopstage_jobs)" --target loopstage >&2
if [ $# -eq 0 ]; then
    set -- --fast --demo session --seconds 120 --wav build/demo/session.wav --screenshots build/demo/screens \
        --screenshot build/demo/end.png
fi
exec build/release/loopstage "$@"
