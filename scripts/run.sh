#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the calculator and starts it (installs what is missing first).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --run
build=${BUILD_DIR:-build}
# The folder is shared with the test command, which builds with Ninja.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIPOTECA_TESTS=OFF -DHIPOTECA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/src/ui/hipoteca" ]; then
  exec "$build/src/ui/hipoteca" "$@"
fi
# Without the window, the companion command on an example.
exec "$build/src/cli/hipoteca-informe" pago 100000 5 25
