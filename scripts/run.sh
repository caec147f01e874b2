#!/usr/bin/env bash
# Builds the product and runs it. With no arguments: the stage demo in fast simulated time, its mix and a
# screenshot written to build/demo/.
# Any arguments are passed to loopstage as they are (see `scripts/run.sh --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${LOOPSTAGE_BUILD_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOOPSTAGE_TESTS=OFF -DLOOPSTAGE_BENCH=OFF >/dev/null
cmake --build build/release -j "$(loopstage_jobs)" --target loopstage >&2
if [ $# -eq 0 ]; then
    set -- --fast --demo stage --seconds 34 --wav build/demo/stage.wav --screenshot build/demo/stage.png
fi
exec build/release/loopstage "$@"
