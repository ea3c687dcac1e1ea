#!/usr/bin/env bash
# The test command (CI runs it too): installs what is missing, then in steps
# builds with warnings as errors and runs every test, builds again under the
# address and undefined-behaviour sanitizers and runs every test there, and
# gives every fuzz target a short run; after each ctest run, the reasons of
# the tests it skipped (scripts/skipped.sh). CTEST_ARGS go to both ctest runs
# (e.g. "-E print_" to leave out the CUPS tests), FUZZ_SECONDS is the time
# of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
step() { printf '\n== %s\n' "$*"; }

step "Set-up"
bash scripts/deps.sh

step "Build and tests"
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIPOTECA_WERROR=ON
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure --output-junit ctest.xml -j "$jobs" ${CTEST_ARGS:-})
bash scripts/skipped.sh "$build/ctest.xml"

step "Build and tests under the sanitizers"
# GCC warns falsely about the library's own code when it instruments it:
# warnings are the plain build's to stop.
cmake --preset sanitize -DHIPOTECA_WERROR=OFF
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && bash ../scripts/sanitized.sh ctest --output-on-failure --output-junit ctest.xml -j "$jobs" ${CTEST_ARGS:-})
bash scripts/skipped.sh build-sanitize/ctest.xml

step "Fuzzing"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-15}"

step "The Debian package"
# Built, unpacked into a scratch root, and its command run once.
bash scripts/check-package.sh "$build"
