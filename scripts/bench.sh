#!/usr/bin/env bash
# Builds in release mode and runs the benchmarks: the engine's, then the
# result grid's on screen (offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DHIPOTECA_TESTS=OFF -DHIPOTECA_GUI=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target hipoteca_bench hipoteca_grid_bench
build-bench/bench/hipoteca_bench "$@"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(mktemp -d) build-bench/bench/hipoteca_grid_bench "$@"
cmake --build build-bench -j "$(nproc)" --target hipoteca_chart_bench && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(mktemp -d) build-bench/bench/hipoteca_chart_bench "$@"
