// SPDX-License-Identifier: GPL-3.0-or-later
// The result grid on screen with a million rows: opening the table (the
// view learning the new row count) and scrolling through it, each step with
// its drawing (grab renders the view as the screen would). Runs on Qt's
// offscreen platform unless another is chosen.
#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include "calc/tables.h"
#include "platform/string_grid.h"

namespace {

constexpr int kMonths = 1000000;

hipoteca::StringGrid& Grid() {
  static hipoteca::StringGrid* grid = [] {
    auto* g = new hipoteca::StringGrid;
    g->setColCount(hipoteca::kScheduleCols);
    g->setRowCount(hipoteca::kScheduleRows);
    g->setDefaultColWidth(80);
    g->setDefaultRowHeight(14);
    g->resize(345, 201);
    g->show();
    return g;
  }();
  return *grid;
}

// The engine's grid holds the schedule already; this is the view's part.
void BM_OpenMillionRowSchedule(benchmark::State& state) {
  hipoteca::StringGrid& grid = Grid();
  std::string summary;
  hipoteca::BuildSchedule("100000", "0.001", std::to_string(kMonths), true, true, grid.Data(), summary);
  for (auto _ : state) {
    grid.Data().SetRowCount(hipoteca::kScheduleRows);
    grid.Sync();
    grid.Data().SetRowCount(kMonths + 1);
    grid.Sync();
    benchmark::DoNotOptimize(grid.grab());
  }
}
BENCHMARK(BM_OpenMillionRowSchedule)->Unit(benchmark::kMillisecond);

void BM_ScrollMillionRowsByPage(benchmark::State& state) {
  hipoteca::StringGrid& grid = Grid();
  std::string summary;
  hipoteca::BuildSchedule("100000", "0.001", std::to_string(kMonths), true, true, grid.Data(), summary);
  grid.Sync();
  QScrollBar* bar = grid.verticalScrollBar();
  for (auto _ : state) {
    const int next = bar->value() + bar->pageStep();
    bar->setValue(next > bar->maximum() ? 0 : next);
    benchmark::DoNotOptimize(grid.grab());
  }
}
BENCHMARK(BM_ScrollMillionRowsByPage)->Unit(benchmark::kMicrosecond);

void BM_JumpToTheLastRow(benchmark::State& state) {
  hipoteca::StringGrid& grid = Grid();
  QScrollBar* bar = grid.verticalScrollBar();
  for (auto _ : state) {
    bar->setValue(bar->maximum());
    benchmark::DoNotOptimize(grid.grab());
    bar->setValue(0);
    benchmark::DoNotOptimize(grid.grab());
  }
}
BENCHMARK(BM_JumpToTheLastRow)->Unit(benchmark::kMicrosecond);

// Ctrl+A, Ctrl+C: the whole schedule as tab-separated text with its header
// row and column.
void BM_CopyMillionRowSchedule(benchmark::State& state) {
  hipoteca::StringGrid& grid = Grid();
  std::string summary;
  hipoteca::BuildSchedule("100000", "0.001", std::to_string(kMonths), true, true, grid.Data(), summary);
  grid.Sync();
  grid.selectAll();
  for (auto _ : state) benchmark::DoNotOptimize(grid.SelectedText());
}
BENCHMARK(BM_CopyMillionRowSchedule)->Unit(benchmark::kMillisecond);

}  // namespace
