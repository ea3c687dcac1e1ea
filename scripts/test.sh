#!/usr/bin/env bash
# Builds everything and runs every test (installs what is missing first).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
bash scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIPOTECA_WERROR=ON
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)"

# The Debian package, unpacked into a scratch root, and its command run once.
bash "$repo/scripts/check-package.sh" "$build"
