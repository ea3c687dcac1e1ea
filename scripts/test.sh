#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test command (CI runs it too): installs what is missing, then in steps
# builds with warnings as errors and runs every test; builds again with clang
# under the address and undefined-behaviour sanitizers, also with warnings as
# errors, and runs every test there; gives every fuzz target (built by that
# second build) a short run; and builds and checks the Debian package. After
# each ctest run, the reasons of the tests it skipped (scripts/skipped.sh).
# Each step tells its time, and the last line the whole.
#
#   bash scripts/test.sh            the whole, as CI runs it
#   bash scripts/test.sh --quick    the first build and its tests only
#
# CTEST_ARGS go to both ctest runs (e.g. "-E print_" to leave out the CUPS
# tests), FUZZ_SECONDS is the time of each fuzz target (6 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
[ "${1:-}" = "--quick" ] && quick=true
jobs=$(nproc)
start=$SECONDS
step_start=$SECONDS
step_name=
step() {
  [ -n "$step_name" ] && printf '== %s: %d s\n' "$step_name" $((SECONDS - step_start))
  step_name=$*
  step_start=$SECONDS
  [ -n "$step_name" ] && printf '\n== %s\n' "$step_name"
  return 0
}
# A build folder made by another generator is made anew: CMake cannot switch.
fresh_if_not_ninja() {
  if [ -f "$1/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$1/CMakeCache.txt"; then
    rm -rf "$1"
  fi
}

step "Set-up"
bash scripts/deps.sh

step "Build and tests"
build=${BUILD_DIR:-build}
fresh_if_not_ninja "$build"
# The benchmarks are scripts/bench.sh's, which builds them in a Release
# folder of its own: they are not built a second time here.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIPOTECA_WERROR=ON \
  -DHIPOTECA_TESTS=ON -DHIPOTECA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
# The tests wait on processes, printers and windows more than they compute:
# the sanitizer build takes the cores they leave idle, its output kept for
# its own step.
sanitize_log=$build/sanitize-build.log
if ! $quick; then
  (fresh_if_not_ninja build-sanitize &&
    cmake --preset sanitize >/dev/null &&
    cmake --build build-sanitize -j "$jobs") >"$sanitize_log" 2>&1 &
  sanitize_build=$!
fi
tests_status=0
(cd "$build" && ctest --output-on-failure --output-junit ctest.xml -j "$jobs" ${CTEST_ARGS:-}) || tests_status=$?
bash scripts/skipped.sh "$build/ctest.xml"

if ! $quick; then
  step "Build and tests under the sanitizers"
  sanitize_status=0
  wait "$sanitize_build" || sanitize_status=$?
  cat "$sanitize_log"
  [ "$tests_status" -eq 0 ] || exit "$tests_status"
  [ "$sanitize_status" -eq 0 ] || exit "$sanitize_status"
  (cd build-sanitize && bash ../scripts/sanitized.sh ctest --output-on-failure --output-junit ctest.xml -j "$jobs" ${CTEST_ARGS:-})
  bash scripts/skipped.sh build-sanitize/ctest.xml

  step "Fuzzing"
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-6}"

  step "The Debian package"
  # Built, unpacked into a scratch root, and its command run once.
  bash scripts/check-package.sh "$build"
fi
[ "$tests_status" -eq 0 ] || exit "$tests_status"
step ""
printf '== all: %d s\n' $((SECONDS - start))
