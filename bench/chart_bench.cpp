// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a million-month schedule (1,000,001 grid rows): reading its
// points from the cell texts, the chart window drawing it after a press
// (read, reduce, lay out, paint), and redrawing it as the window is resized.
// Runs on Qt's offscreen platform unless another is chosen.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

#include "calc/grid.h"
#include "calc/tables.h"
#include "report/chart_data.h"
#include "ui/grafico.h"

namespace {

constexpr int kMonths = 1000000;

struct Schedule {
  Schedule() : grid(hipoteca::kScheduleCols, hipoteca::kScheduleRows) {
    panel.tab_index = hipoteca::kScheduleTab;
    panel.grid = &grid;
    hipoteca::BuildSchedule("100000", "0.001", std::to_string(kMonths), true, true, grid, panel.summary);
  }
  hipoteca::Grid grid;
  hipoteca::PanelSnapshot panel;
};

const Schedule& MillionRows() {
  static const Schedule* schedule = new Schedule;
  return *schedule;
}

TForm3& Window() {
  static TForm3* form = [] {
    auto* f = new TForm3;
    f->show();
    QCoreApplication::processEvents();
    return f;
  }();
  return *form;
}

void BM_ChartPointsOfMillionRows(benchmark::State& state) {
  const Schedule& schedule = MillionRows();
  // The window keeps the last chart until the next one is read, as here.
  hipoteca::ChartData chart;
  for (auto _ : state) {
    chart = hipoteca::PanelChart(schedule.panel);
    benchmark::DoNotOptimize(chart.x.data());
  }
}
BENCHMARK(BM_ChartPointsOfMillionRows)->Unit(benchmark::kMillisecond);

// The three lines of the chart for a plot 600 pixels wide.
void BM_ReduceMillionRows(benchmark::State& state) {
  const hipoteca::ChartData chart = hipoteca::PanelChart(MillionRows().panel);
  for (auto _ : state)
    for (const hipoteca::ChartSeries& s : chart.series)
      benchmark::DoNotOptimize(hipoteca::ReducePoints(chart.x, s.y, 1, kMonths, 600));
}
BENCHMARK(BM_ReduceMillionRows)->Unit(benchmark::kMillisecond);

// From the press being over to the chart on screen.
void BM_ChartWindowShowsMillionRows(benchmark::State& state) {
  const Schedule& schedule = MillionRows();
  TForm3& form = Window();
  for (auto _ : state) {
    form.ShowPanel(schedule.panel);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(form.grab());
  }
}
BENCHMARK(BM_ChartWindowShowsMillionRows)->Unit(benchmark::kMillisecond);

// One step of a resize drag: a new width, a new reduction, a new frame.
void BM_ResizeChartOfMillionRows(benchmark::State& state) {
  TForm3& form = Window();
  form.ShowPanel(MillionRows().panel);
  int step = 0;
  for (auto _ : state) {
    form.resize(640 + (step++ % 40) * 8, 520);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(form.grab());
  }
}
BENCHMARK(BM_ResizeChartOfMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
