#!/usr/bin/env bash
# Builds in release mode and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DHIPOTECA_TESTS=OFF -DHIPOTECA_GUI=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target hipoteca_bench
build-bench/bench/hipoteca_bench "$@"
