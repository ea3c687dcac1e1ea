#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds in release mode and prints one line per figure, each measured
# against its reference in the same run:
#   - the slowest payment press over a sweep of rates and terms, against
#     plain stepping of the growth factor for about a second (target 50 ms);
#   - a 1,000,000-month schedule and a 1,000,000-year compound table, from the
#     press to the drawn grid (target 1.5 s and 400 MB of peak memory each);
#   - the export of that schedule through the file writer, against the same
#     bytes in 128-byte writes (target 2 x);
#   - the loan simulator: a 1,200-month variable loan revised every month with
#     four early repayments, its schedule and the FEIN's two with their three
#     TAEs (target 20 ms), the same loan with 8 bonificaciones and the loan
#     without them (20 ms), and a 30-year fixed loan with the FEIN's (2 ms),
#     against one 360-row schedule of the amortization panel;
#   - hipoteca-informe's start and whole run for a text, JSON or CSV output,
#     which loads no Qt: simulacion --json of a 30-year loan, the panels'
#     reports to standard output and comparar of a 4-offer file (the three
#     worked examples and one more), against /bin/true (target 10 ms of wall
#     time each);
#   - the main window's start until first drawn, against a bare Qt window
#     with a menu and one line of text (target 1.3 x); an empty window, which
#     loads no fonts or icons at all, is shown for comparison;
#   - the loan simulator on a 40-year variable loan: its window opened, its
#     "Calcular" until the table is drawn and until the chart is drawn, each
#     against the main window's start or its press of a 480-month schedule
#     (target 100 ms each);
# then a randomized check of the growth factor against plain stepping.
# Exits with 1 when a figure misses its target.
#
#   bash scripts/bench.sh             the figures
#   bash scripts/bench.sh --detail    also the engine's and the grid's
#                                     microbenchmarks
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DHIPOTECA_TESTS=OFF -DHIPOTECA_GUI=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target hipoteca_press_bench hipoteca_window_bench \
  hipoteca_chart_bench hipoteca_bench hipoteca_grid_bench hipoteca_loan_bench hipoteca-informe >/dev/null
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
bin=build-bench/bench
status=0

"$bin/hipoteca_press_bench" payment || status=1

# Each press in its own process, best of three; the peak memory is the
# process's, window included.
press() {
  local mode=$1 label=$2 best="" line
  for _ in 1 2 3; do
    line=$("$bin/hipoteca_window_bench" "$mode")
    if [ -z "$best" ] || awk -v a="$line" -v b="$best" 'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[1] < y[1]) }'; then
      best=$line
    fi
  done
  read -r cpu wall peak rows <<<"$best"
  awk -v label="$label" -v cpu="$cpu" -v wall="$wall" -v peak="$peak" -v rows="$rows" 'BEGIN {
    printf "%s, press to drawn grid (%d rows): %.2f s = %.2f x the 1.5 s target (wall %.2f s); peak memory %d MB = %.2f x the 400 MB target\n",
      label, rows, cpu, cpu / 1.5, wall, peak, peak / 400
    exit !(cpu <= 1.5 && peak < 400) }' || status=1
}
press schedule "1,000,000-month schedule"
press compound "1,000,000-year compound table"

"$bin/hipoteca_press_bench" export || status=1
"$bin/hipoteca_loan_bench" || status=1

# hipoteca-informe from launch to exit, as a script that prices offers one
# call at a time pays it, output to /dev/null: each command and /bin/true
# launched alike (no shell between) and in turn, so that other work on the
# machine weighs on all alike, 31 runs of each after 3 to warm up, the
# medians compared. comparar's file: the three worked examples and a fourth
# offer, gathered by --guardar.
informe=build-bench/src/cli/hipoteca-informe
offers=$(mktemp -d)
for example in docs/ejemplos/*.hipoteca; do
  "$informe" simulacion --oferta "$example" --guardar "$offers/cuatro.hipoteca" --csv >/dev/null
done
"$informe" simulacion --capital 150000 --plazo-meses 360 --tin 3,9 --variable 0,8 --euribor "3,1;2,7" \
  --gastos 2000 --guardar "$offers/cuatro.hipoteca" --nombre "Delta mixto" --csv >/dev/null
commands=(
  "simulacion --json, 30-year loan with costs and insurance|simulacion --capital 150000 --plazo 30 --tin 4,5 --apertura 1 --gastos 2500 --seguro-anual 300 --json"
  "pago to standard output|pago 100000 5 25"
  "amortizacion to standard output|amortizacion 100000 5 25"
  "comparar, 4 offers|comparar $offers/cuatro.hipoteca"
)
python3 - "$informe" "${commands[@]}" <<'PY' || status=1
import statistics, subprocess, sys, time
informe, entries = sys.argv[1], [e.split("|", 1) for e in sys.argv[2:]]
launches = [["/bin/true"]] + [[informe] + args.split() for _, args in entries]
times = [[] for _ in launches]
for run in range(34):
    for k, argv in enumerate(launches):
        start = time.perf_counter()
        subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        if run >= 3:
            times[k].append(time.perf_counter() - start)
true_ms = statistics.median(times[0]) * 1000
failed = False
for (label, _), runs in zip(entries, times[1:]):
    ms = statistics.median(runs) * 1000
    print(f"hipoteca-informe {label}: {ms:.1f} ms wall, launch to exit = /bin/true ({true_ms:.1f} ms) + {ms - true_ms:.1f} ms; target 10 ms")
    failed |= ms > 10
sys.exit(failed)
PY
rm -rf "$offers"

# Start-up until the window is first drawn, from the launch of the process;
# the two kinds alternate, nine of each, and the medians are compared.
starts() {
  local t0 t1
  t0=$(date +%s%N)
  t1=$("$bin/hipoteca_window_bench" "$1" 2>/dev/null)
  echo $(((t1 - t0) / 1000))
}
main_times=() bare_times=() empty_times=()
for _ in 1 2 3 4 5 6 7 8 9; do
  main_times+=("$(starts start-main)")
  bare_times+=("$(starts start-bare)")
  empty_times+=("$(starts start-empty)")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 5p; }
main_us=$(median "${main_times[@]}")
bare_us=$(median "${bare_times[@]}")
empty_us=$(median "${empty_times[@]}")
awk -v m="$main_us" -v b="$bare_us" -v e="$empty_us" 'BEGIN {
  printf "main window start until drawn: %.0f ms = %.2f x a bare Qt window with a menu and a label (%.0f ms); target 1.3 x (an empty window: %.0f ms)\n",
    m / 1000, m / b, b / 1000, e / 1000
  exit !(m / b <= 1.3) }' || status=1

# The simulator in the running program, five runs, the median of each step
# in processor time (wall time beside it).
sim_runs=()
for _ in 1 2 3 4 5; do sim_runs+=("$("$bin/hipoteca_window_bench" simulator 2>/dev/null)"); done
printf '%s\n' "${sim_runs[@]}" | awk -v start_us="$main_us" '
  { for (k = 1; k <= 9; ++k) v[k, NR] = $k }
  function median(k,   n, i, j, t, a) {
    for (i = 1; i <= NR; ++i) a[i] = v[k, i]
    for (i = 1; i <= NR; ++i) for (j = i + 1; j <= NR; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return a[int((NR + 1) / 2)]
  }
  END {
    start = start_us / 1e6; press = median(7)
    printf "simulator window opened until drawn: %.0f ms (wall %.0f ms) = %.2f x the main window'"'"'s start (%.0f ms); target 100 ms\n",
      median(1) * 1000, median(2) * 1000, median(1) / start, start * 1000
    printf "simulator \"Calcular\", 40-year variable loan (%d months), until its table is drawn: %.0f ms (wall %.0f ms) = %.1f x the main window'"'"'s 480-month schedule press (%.1f ms); target 100 ms\n",
      v[9, 1], median(3) * 1000, median(4) * 1000, median(3) / press, press * 1000
    printf "simulator \"Calcular\" with its chart in front, until the chart is drawn: %.0f ms (wall %.0f ms) = %.1f x that press; target 100 ms\n",
      median(5) * 1000, median(6) * 1000, median(5) / press
    exit !(median(1) <= 0.1 && median(3) <= 0.1 && median(5) <= 0.1) }' || status=1

# "Calcular" with 8 bonificaciones: the FEIN's figures and the loan without
# the products are more runs of the engine; five runs, the median.
bonus_runs=()
for _ in 1 2 3 4 5; do bonus_runs+=("$("$bin/hipoteca_window_bench" simulator-bonuses 2>/dev/null)"); done
printf '%s\n' "${bonus_runs[@]}" | sort -n | awk 'NR == 3 {
  printf "simulator \"Calcular\" with %d bonificaciones (%d months), until the window is drawn: %.0f ms (wall %.0f ms); target 100 ms\n",
    $4, $3, $1 * 1000, $2 * 1000
  exit !($1 <= 0.1) }' || status=1

"$bin/hipoteca_press_bench" check 20 || status=1

# The chart window of a 1,000,001-row schedule, from the press to the picture.
"$bin/hipoteca_chart_bench" --benchmark_min_time=0.5

if [ "${1:-}" = "--detail" ]; then
  "$bin/hipoteca_bench"
  "$bin/hipoteca_grid_bench"
fi
exit "$status"
