// SPDX-License-Identifier: GPL-3.0-or-later
// How long a press and an export take, from the entry texts to the cells,
// and from the cells to the report's bytes.
#include <benchmark/benchmark.h>

#include "calc/extended.h"
#include "calc/tables.h"
#include "report/text_report.h"

namespace hipoteca {
namespace {

void BM_PaymentTable(benchmark::State& state) {
  for (auto _ : state) {
    Grid grid(kPaymentCols, kPaymentRows);
    benchmark::DoNotOptimize(BuildPaymentTable("100000", "5", "25", grid));
  }
}
BENCHMARK(BM_PaymentTable);

// Months of the schedule: 25 years, 50 years, and the largest term accepted.
void BM_Schedule(benchmark::State& state) {
  const std::string months = std::to_string(state.range(0));
  for (auto _ : state) {
    Grid grid(kScheduleCols, kScheduleRows);
    std::string summary;
    benchmark::DoNotOptimize(BuildSchedule("100000", "0.01", months, true, true, grid, summary));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Schedule)->Arg(300)->Arg(600)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_CompoundTable(benchmark::State& state) {
  const std::string years = std::to_string(state.range(0));
  for (auto _ : state) {
    Grid grid(kCompoundCols, kCompoundRows);
    benchmark::DoNotOptimize(BuildCompoundTable("1000", "0.0001", years, grid));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompoundTable)->Arg(30)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A payment table over 2^31 - 1 years: the growth factor's steps end early.
void BM_PaymentTableLongestTerm(benchmark::State& state) {
  for (auto _ : state) {
    Grid grid(kPaymentCols, kPaymentRows);
    try {
      BuildPaymentTable("100000", "5", "2147483647", grid);
    } catch (const FloatError&) {
    }
  }
}
BENCHMARK(BM_PaymentTableLongestTerm)->Unit(benchmark::kMillisecond);

void BM_ScheduleReport(benchmark::State& state) {
  Grid grid(kScheduleCols, kScheduleRows);
  PanelSnapshot panel;
  panel.tab_index = kScheduleTab;
  panel.captions = DesignCaptions(kScheduleTab);
  panel.entries = {"100000", "0.01", std::to_string(state.range(0))};
  panel.grid = &grid;
  BuildSchedule("100000", "0.01", panel.entries[2], true, true, grid, panel.summary);
  for (auto _ : state) benchmark::DoNotOptimize(ComposeTextReport(panel, 15, ""));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(ComposeTextReport(panel, 15, "").size()));
}
BENCHMARK(BM_ScheduleReport)->Arg(300)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hipoteca
