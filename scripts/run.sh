#!/usr/bin/env bash
# Builds the calculator and starts it (installs what is missing first).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --run
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIPOTECA_TESTS=OFF -DHIPOTECA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/src/ui/hipoteca" ]; then
  exec "$build/src/ui/hipoteca" "$@"
fi
# Without the window, the companion command on an example.
exec "$build/src/cli/hipoteca-informe" pago 100000 5 25
