#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", clang) and runs each for a few
# seconds (the first argument, 15 by default) from its seeds in
# tests/fuzz/corpus with the dictionary; new inputs go to a scratch folder.
# A failing input is left in build-fuzz/ as crash-*, timeout-* or leak-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
cmake --preset fuzz -DHIPOTECA_WERROR=ON
cmake --build build-fuzz -j "$(nproc)"
status=0
for target in conversions panels report layout loan; do
  scratch=$(mktemp -d)
  log=build-fuzz/${target}_fuzz.log
  if build-fuzz/tests/fuzz/${target}_fuzz -dict=tests/fuzz/hipoteca.dict -max_total_time="$seconds" \
      -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build-fuzz/ \
      "$scratch" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    printf '%s_fuzz: %s\n' "$target" "$(grep -ao 'DONE.*' "$log" | tail -n 1)"
  else
    printf '%s_fuzz FAILED:\n' "$target"
    tail -n 60 "$log"
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
