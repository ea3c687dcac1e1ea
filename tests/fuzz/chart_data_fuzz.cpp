// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of a chart's points: any panel whose cells hold texts or
// figures of any size, drawn over any number of pixel columns.
// - One x per table row, read from a row of the grid; one value per row in
//   every line; a schedule's capital band stacked on its interest.
// - The axes have finite ends in order and a positive step.
// - The reduced line keeps only points of the table, in row order, and it
//   keeps every line's highest and lowest value (no peak is lost).
// - The nearest row to any x is a row of the chart.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "random_panel.h"
#include "report/chart_data.h"

using namespace hipoteca;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// A figure as the tables write them, or in exponent form, of any size.
std::string FigureText(FuzzedDataProvider& in) {
  const double value = in.ConsumeFloatingPoint<double>();
  char text[64];
  std::snprintf(text, sizeof text, in.ConsumeBool() ? "%15.2f" : "%.4E", value);
  return text;
}

void CheckAxis(const std::optional<ValueRange>& range, bool extend) {
  if (!range) return;
  const AxisScale scale = NiceScale(range->min, range->max, extend);
  if (!std::isfinite(scale.min) || !std::isfinite(scale.max) || !(scale.min < scale.max))
    Fail("an axis without finite ends in order");
  if (!(scale.step > 0) || !std::isfinite(scale.step)) Fail("an axis without a positive step");
  if (AxisLabelFormat(scale.step, std::max(std::fabs(scale.min), std::fabs(scale.max))).empty())
    Fail("an axis without a label format");
}

void CheckReduced(const ChartData& chart, const std::vector<double>& y, int columns) {
  const std::optional<ValueRange> x_range = RangeOf(chart.x);
  const double x_min = x_range ? x_range->min : 0, x_max = x_range ? x_range->max : 1;
  const std::vector<ChartPoint> points = ReducePoints(chart.x, y, x_min, x_max, columns);
  std::size_t row = 0;
  double highest = -INFINITY, lowest = INFINITY;
  for (const ChartPoint& p : points) {
    if (std::isnan(p.y)) continue;
    while (row < chart.x.size() && !(chart.x[row] == p.x && y[row] == p.y)) ++row;
    if (row == chart.x.size()) Fail("a reduced point that is no row of the table, or out of order");
    ++row;
    highest = std::max(highest, p.y);
    lowest = std::min(lowest, p.y);
  }
  for (std::size_t i = 0; i < chart.x.size(); ++i) {
    if (std::isnan(chart.x[i]) || std::isnan(y[i])) continue;
    if (y[i] > highest || y[i] < lowest) Fail("the reduced line lost a peak");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int columns = in.ConsumeIntegralInRange(-2, 3000);
  const double probe_x = in.ConsumeFloatingPoint<double>();
  RandomPanel panel = MakeRandomPanel(in, 400);
  Grid& grid = *panel.grid;
  // Figures in most cells, so that lines, gaps and axes all occur.
  for (int row = 0; row < grid.StoredRows() && in.remaining_bytes() > 0; ++row)
    for (int col = 0; col < grid.ColCount(); ++col)
      if (in.ConsumeProbability<float>() < 0.8f) grid.SetCell(col, row, FigureText(in));

  const ChartData chart = PanelChart(panel.snapshot);
  if (chart.title.empty()) Fail("a chart without a title");
  if (chart.grid_rows.size() != chart.x.size()) Fail("rows and x differ in number");
  for (const int row : chart.grid_rows)
    if (row < 0 || row >= grid.RowCount()) Fail("a chart row that is no row of the table");
  if (chart.x_ascending)
    for (std::size_t i = 1; i < chart.x.size(); ++i)
      if (chart.x[i] < chart.x[i - 1]) Fail("x said ascending is not");
  for (const ChartSeries& s : chart.series) {
    if (s.y.size() != chart.x.size()) Fail("a line without one value per row");
    if (s.base >= static_cast<int>(chart.series.size())) Fail("a band on a line that does not exist");
    if (s.base >= 0)
      for (std::size_t i = 0; i < s.y.size(); ++i)
        if (std::isnan(chart.series[static_cast<std::size_t>(s.base)].y[i]) && !std::isnan(s.y[i]))
          Fail("a band stacked on a gap");
    CheckAxis(RangeOf(s.y), true);
    CheckReduced(chart, s.y, columns);
  }
  CheckAxis(RangeOf(chart.x), false);

  // A row at a finite distance is always found; without any, none is.
  const int nearest = NearestRow(chart, probe_x);
  bool reachable = false;
  for (const double x : chart.x) reachable = reachable || std::isfinite(x - probe_x);
  if (nearest < -1 || nearest >= static_cast<int>(chart.x.size()) || (reachable && nearest < 0) ||
      (chart.Empty() && nearest != -1))
    Fail("the nearest row is no row of the chart");
  if (nearest >= 0) RowCaption(grid, chart.grid_rows[static_cast<std::size_t>(nearest)]);
  return 0;
}
