// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/chart_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <cstdio>

#include "calc/extended.h"
#include "calc/tables.h"

namespace hipoteca {
namespace {

// Owns a grid sized for the tab's table with 12 rows, plus a snapshot pointing at it. A copy of
// Panel would still point at the original's grid, so each test uses its Panel where it was built.
struct Panel {
  explicit Panel(int tab)
      : grid(tab == kPaymentTab ? kPaymentCols : tab == kScheduleTab ? kScheduleCols : kCompoundCols, 12) {
    snapshot.tab_index = tab;
    snapshot.grid = &grid;
  }
  Grid grid;
  PanelSnapshot snapshot;
};

// CellNumber takes a plain decimal with optional leading spaces, sign and exponent. Trailing text,
// a comma, a percent sign, infinity, NaN or a value outside the double range give no number.
TEST(CellNumber, ReadsTheTablesTextsAndNothingElse) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"     585", 585},
      {"    1225", 1225},
      {"  310.25", 310.25},
      {"-0.00", -0.0},
      {"5.25", 5.25},
      {"-12", -12},
      {" 1.0E+0037", 1e37},
      {"123456789012345678", 123456789012345678.0},  // beyond the short path
      {"0.1234567890123456789", 0.1234567890123456789},
      {"+Inf", std::nullopt},
      {"-Inf", std::nullopt},
      {" Nan", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"12a", std::nullopt},
      {"5.00%", std::nullopt},
      {"MES", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"1,5", std::nullopt},
      {" 1.1E+4932", std::nullopt},  // beyond the double range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> got = CellNumber(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (got) {
      EXPECT_EQ(*got, *c.value);
      // EXPECT_EQ alone cannot tell 0 from -0, yet -0.00 must come back negative.
      EXPECT_EQ(std::signbit(*got), std::signbit(*c.value));
    }
  }
}

TEST(PanelChart, PaymentLinesPerAmountAgainstTheRate) {
  Panel p(kPaymentTab);
  ASSERT_FALSE(BuildPaymentTable("100000", "5", "25", p.grid));
  const ChartData chart = PanelChart(p.snapshot);
  EXPECT_EQ(chart.title, "Pago de Hipotecas");
  // Rates run from 5 to 7.5 over 11 rows in steps of 0.25. There is one series per amount column:
  // seven, from 100000 to 3100000 in steps of 500000.
  ASSERT_EQ(chart.x.size(), 11u);
  EXPECT_EQ(chart.x.front(), 5.0);
  EXPECT_EQ(chart.x.back(), 7.5);
  EXPECT_TRUE(chart.x_ascending);
  ASSERT_EQ(chart.series.size(), 7u);
  EXPECT_EQ(chart.series[0].name, "100000");
  EXPECT_EQ(chart.series[6].name, "3100000");
  EXPECT_EQ(chart.series[0].y[0], 585.0);
  EXPECT_EQ(chart.series[1].y[0], 3508.0);
  for (const ChartSeries& s : chart.series) EXPECT_FALSE(s.second_axis);
}

TEST(PanelChart, ScheduleStacksCapitalOnInterestAndTakesTheSummary) {
  Panel p(kScheduleTab);
  p.snapshot.summary = "Recibo Mensual: 1010.00\r\nTotal a Pagar: 1010.00\r\nTotal Intereses: 10.00";
  // One month of 1000 at 12 gives interest 10, capital 1000 and nothing left.
  ASSERT_FALSE(BuildSchedule("1000", "12", "1", true, true, p.grid, p.snapshot.summary));
  const ChartData chart = PanelChart(p.snapshot);
  EXPECT_EQ(chart.title, "Amortizaci\xF3n de Hipotecas");
  // The summary is split at each CR LF into subtitle lines.
  EXPECT_EQ(chart.subtitle, (std::vector<std::string>{"Recibo Mensual: 1010.00", "Total a Pagar: 1010.00",
                                                      "Total Intereses: 10.00"}));
  ASSERT_EQ(chart.x, std::vector<double>{1});
  ASSERT_EQ(chart.series.size(), 3u);
  const ChartSeries& interest = chart.series[0];
  const ChartSeries& capital = chart.series[1];
  const ChartSeries& balance = chart.series[2];
  EXPECT_EQ(interest.style, ChartSeries::Style::kBand);
  // Base -1 draws interest up from the axis, while capital's base 0 stacks it on series 0, so its
  // y is 1000 + 10.
  EXPECT_EQ(interest.base, -1);
  EXPECT_EQ(capital.base, 0);
  EXPECT_EQ(interest.y[0], 10.0);
  EXPECT_EQ(capital.y[0], 1010.0);  // 1000 capital on top of 10 interest
  EXPECT_TRUE(balance.second_axis);
  EXPECT_EQ(balance.y[0], 0.0);
}

TEST(PanelChart, CompoundCapitalYearByYear) {
  Panel p(kCompoundTab);
  ASSERT_FALSE(BuildCompoundTable("1000", "7", "3", p.grid));
  const ChartData chart = PanelChart(p.snapshot);
  // 1000 · 1.07 = 1070, then 1144.9 shown as 1145, then 1225.04 shown as 1225. grid_rows gives
  // each point's grid row, with data after header row 0.
  EXPECT_EQ(chart.x, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(chart.grid_rows, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(chart.series.size(), 1u);
  EXPECT_EQ(chart.series[0].y, (std::vector<double>{1070, 1145, 1225}));
}

// A cell that holds no number leaves a gap in its own line only; a row whose
// first cell is no number is a gap in every line.
TEST(PanelChart, TextsThatAreNoNumberAreGaps) {
  Panel p(kCompoundTab);
  // A header row plus four data rows.
  p.grid.SetRowCount(5);
  const char* cells[][2] = {{"1", "1070"}, {"2", "+Inf"}, {"3", " Nan"}, {"", "1225"}};
  for (int r = 0; r < 4; ++r) {
    p.grid.SetCell(0, r + 1, cells[r][0]);
    p.grid.SetCell(1, r + 1, cells[r][1]);
  }
  const ChartData chart = PanelChart(p.snapshot);
  ASSERT_EQ(chart.x.size(), 4u);
  // Row 4's empty year makes x NaN, so x no longer counts as ascending and NearestRow has to scan.
  EXPECT_TRUE(std::isnan(chart.x[3]));
  EXPECT_FALSE(chart.x_ascending);
  const std::vector<double>& y = chart.series[0].y;
  EXPECT_EQ(y[0], 1070);
  EXPECT_TRUE(std::isnan(y[1]) && std::isnan(y[2]));
  // Rows 2 and 3 hold no number and row 4 has no x, so the three gaps run together into one break
  // after the 1070 point.
  const auto points = ReducePoints(chart.x, y, 1, 3, 1000);
  ASSERT_EQ(points.size(), 2u);  // one point, then one break for the three gaps
  EXPECT_EQ(points[0].y, 1070);
  EXPECT_TRUE(std::isnan(points[1].y));
}

// An overflow ends the table part-way: the rows written stay and are drawn,
// the ones never written are gaps.
TEST(PanelChart, PartialTableAfterAnErrorAsItStands) {
  Panel p(kCompoundTab);
  EXPECT_THROW(BuildCompoundTable("1e300", "1e10", "20", p.grid), FloatError);
  const ChartData chart = PanelChart(p.snapshot);
  ASSERT_EQ(chart.x.size(), 20u);
  const std::vector<double>& y = chart.series[0].y;
  int numbers = 0;
  for (const double v : y) numbers += std::isnan(v) ? 0 : 1;
  EXPECT_GT(numbers, 0);
  EXPECT_LT(numbers, 20);
  EXPECT_FALSE(std::isnan(y[0]));
  EXPECT_TRUE(std::isnan(y.back()));
  // The trailing gap ends the line without opening a second run.
  EXPECT_EQ(SplitAtBreaks(ReducePoints(chart.x, y, 1, 20, 500)).size(), 1u);
}

TEST(PanelChart, TabWithoutPanelIsAnEmptyChart) {
  Panel p(kPaymentTab);
  p.snapshot.tab_index = 3;
  const ChartData chart = PanelChart(p.snapshot);
  EXPECT_TRUE(chart.Empty());
  EXPECT_TRUE(chart.series.empty());
  EXPECT_EQ(chart.title, "Gr\xE1" "fico");
}

// Every pixel column keeps the lowest and the highest value of its rows,
// however narrow their spike.
TEST(ReducePoints, KeepsTheExtremesOfEveryPixelColumn) {
  // 100001 rows go into 300 pixel columns, about 333 rows each; the fixed seed gives the same
  // noise every run.
  const int n = 100001, columns = 300;
  std::vector<double> x(n), y(n);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-1, 1);
  for (int i = 0; i < n; ++i) {
    x[i] = i;
    y[i] = std::sin(i / 5000.0) + 0.01 * noise(random);
  }
  // Spikes far beyond the sine's ±1 that last a single row must still be kept.
  y[12345] = 40;   // one-row spikes
  y[77777] = -40;
  const auto points = ReducePoints(x, y, 0, n - 1, columns);
  // At most one low and one high per column.
  EXPECT_LE(points.size(), 2u * columns);

  std::vector<double> low(columns, INFINITY), high(columns, -INFINITY);
  const auto column_of = [&](double xi) {
    // A row's column is floor(x · 300 / 100000), clamped so the last row, x = 100000, falls in
    // column 299 rather than 300.
    return std::min(columns - 1, static_cast<int>(std::floor(xi * columns / (n - 1))));
  };
  for (int i = 0; i < n; ++i) {
    low[column_of(x[i])] = std::min(low[column_of(x[i])], y[i]);
    high[column_of(x[i])] = std::max(high[column_of(x[i])], y[i]);
  }
  std::vector<double> kept_low(columns, INFINITY), kept_high(columns, -INFINITY);
  double last_x = -1;
  for (const ChartPoint& pt : points) {
    ASSERT_FALSE(std::isnan(pt.y));
    EXPECT_GT(pt.x, last_x);  // in row order
    last_x = pt.x;
    // Here x equals the row index, so a kept point's y must be that row's exact value.
    EXPECT_EQ(pt.y, y[static_cast<int>(pt.x)]);  // a real row, not an average
    kept_low[column_of(pt.x)] = std::min(kept_low[column_of(pt.x)], pt.y);
    kept_high[column_of(pt.x)] = std::max(kept_high[column_of(pt.x)], pt.y);
  }
  EXPECT_EQ(kept_low, low);
  EXPECT_EQ(kept_high, high);
}

TEST(ReducePoints, GapsBreakTheLineOnlyWhereAWholeColumnHasNoNumber) {
  const int n = 10000, columns = 100;
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = i;
    y[i] = i;
  }
  // 10000 rows in 100 columns gives 100 rows each, so row 5050 sits in column 50 beside 99
  // numbers.
  y[5050] = NAN;                                         // inside a column: not drawn
  // Rows 3000–3399 fill columns 30 to 33 with no number at all, so the line breaks once here.
  for (int i = 3000; i < 3400; ++i) y[i] = NAN;          // four whole columns
  // Columns 90 to 99 are empty at the end, which gives no third run.
  for (int i = 9000; i < n; ++i) y[i] = NAN;             // the tail after an error
  const auto runs = SplitAtBreaks(ReducePoints(x, y, 0, n - 1, columns));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].back().x, 2999);
  EXPECT_EQ(runs[1].front().x, 3400);
  EXPECT_EQ(runs[1].back().x, 8999);
}

// Spans beyond the double range, and narrower than one subnormal step per
// column, still place every row in a column.
TEST(ReducePoints, SpansAtTheEndsOfTheDoubleRange) {
  const struct {
    double low, high;
  } cases[] = {{-1.5e308, 1.5e308}, {0, 4.9406564584124654e-324}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.high);
    const std::vector<double> x = {c.low, c.low, c.high, c.high, c.high};
    const std::vector<double> y = {1, 5, 3, -2, 4};
    const auto points = ReducePoints(x, y, c.low, c.high, 2);
    ASSERT_FALSE(points.empty());
    double lowest = INFINITY, highest = -INFINITY;
    for (const ChartPoint& p : points) {
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    EXPECT_EQ(lowest, -2);
    EXPECT_EQ(highest, 5);
  }
}

// With x {1, 2, 3, 10}, 6.4 is 3.4 from 3 and 3.6 from 10, so it gives row 2, while 6.6 flips to
// row 3. Values past either end clamp to the first or last row, and the search by halves and the
// scan agree.
TEST(NearestRow, ByHalvesWhenAscendingAndByScanOtherwise) {
  ChartData chart;
  chart.x = {1, 2, 3, 10};
  for (const bool ascending : {true, false}) {
    chart.x_ascending = ascending;
    EXPECT_EQ(NearestRow(chart, -5), 0);
    EXPECT_EQ(NearestRow(chart, 2.4), 1);
    EXPECT_EQ(NearestRow(chart, 6.4), 2);
    EXPECT_EQ(NearestRow(chart, 6.6), 3);
    EXPECT_EQ(NearestRow(chart, 99), 3);
  }
  // The NaN row is skipped: 2.2 is 0.8 from 3 and 1.2 from 1, so row 2. An empty chart gives -1.
  chart.x = {1, NAN, 3};
  chart.x_ascending = false;
  EXPECT_EQ(NearestRow(chart, 2.2), 2);
  EXPECT_EQ(NearestRow(ChartData{}, 1), -1);
}

TEST(RowCaption, EachCellAfterItsHeaderWithoutPadding) {
  Panel p(kScheduleTab);
  std::string summary;
  ASSERT_FALSE(BuildSchedule("1000", "12", "1", true, true, p.grid, summary));
  // Header and cell are joined by ": ", cells by three spaces, with leading padding dropped. The
  // payment row starts with its rate cell alone, and only the first 33 characters, three cells,
  // are compared.
  EXPECT_EQ(RowCaption(p.grid, 1), "MES: 1   CAPITAL: 1000.00   INTERESES: 10.00   RESTO: 0.00");
  Panel q(kPaymentTab);
  ASSERT_FALSE(BuildPaymentTable("100000", "5", "25", q.grid));
  EXPECT_EQ(RowCaption(q.grid, 1).substr(0, 33), "5.00%   100000: 585   600000: 350");
}

// With extend the ends round out to whole steps, so 0..27352 becomes 0..30000 by 5000; without it
// they stay and only the step is chosen. A single value, or a span below the doubles' resolution
// at its size, is widened around itself.
TEST(NiceScale, RoundTicksAndEndsOnlyWhenExtended) {
  const struct {
    double low, high;
    bool extend;
    AxisScale want;
  } cases[] = {
      {5, 7.5, false, {5, 7.5, 0.5}},
      {0, 27352, true, {0, 30000, 5000}},
      {1, 1000000, false, {1, 1000000, 200000}},
      {-3, 0, true, {-3, 0, 0.5}},
      {0, 1.4, true, {0, 1.5, 0.25}},
      {1225, 1225, true, {1150, 1300, 25}},  // one value: widened
      {0, 0, true, {-1, 1, 0.5}},
      {1e20, 1e20 + 16384, true, {9.4e19, 1.06e20, 2e18}},  // a span within rounding: widened
      // A span beyond the double range keeps its middle half.
      {-1e308, 1e308, false, {-std::numeric_limits<double>::max() / 2, std::numeric_limits<double>::max() / 2, 5e307}},
      {-1e308, 1e308, true, {-std::numeric_limits<double>::max() / 2, std::numeric_limits<double>::max() / 2, 5e307}},
      // Ends rounded out or widened past the largest double stay at it.
      {0, 1.76e308, true, {0, std::numeric_limits<double>::max(), 5e307}},
      {-1.76e308, 0, true, {-std::numeric_limits<double>::max(), 0, 5e307}},
      {1.7e308, 1.7e308, true, {1.6e308, std::numeric_limits<double>::max(), 5e306}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.low << ".." << c.high);
    const AxisScale got = NiceScale(c.low, c.high, c.extend);
    EXPECT_DOUBLE_EQ(got.min, c.want.min);
    EXPECT_DOUBLE_EQ(got.max, c.want.max);
    EXPECT_DOUBLE_EQ(got.step, c.want.step);
  }
}

TEST(AxisLabelFormat, DecimalsTheStepNeeds) {
  // Decimals follow the step: 0.5 needs one, 0.25 two and 200000 none. Large magnitudes switch to
  // exponent form, with more mantissa digits as the step shrinks against the magnitude: %.2e for
  // 1e36 on 1e37, %.4e for 2.5e27 on 1e30.
  EXPECT_EQ(AxisLabelFormat(0.5, 7.5), "%.1f");
  EXPECT_EQ(AxisLabelFormat(0.25, 7.5), "%.2f");
  EXPECT_EQ(AxisLabelFormat(200000, 1e6), "%.0f");
  EXPECT_EQ(AxisLabelFormat(0, 0), "%.0f");
  EXPECT_EQ(AxisLabelFormat(1e-9, 1), "%.9f");
  EXPECT_EQ(AxisLabelFormat(1e36, 1e37), "%.2e");
  EXPECT_EQ(AxisLabelFormat(2.5e27, 1e30), "%.4e");
}

// However narrow the span against its values, no two ticks of an axis read
// the same.
TEST(AxisLabelFormat, EveryTickReadsApart) {
  const struct {
    double low, high;
  } spans[] = {{0, 0.83}, {-2.6, 0.84}, {1, 1 + 1e-8}, {1e30, 1.01e30}, {-1e30, 5.8e27},
               {1e20, 1e20 + 16384}, {5.8459e27, 5.8460e27}, {0, 1.76e308}};
  for (const auto& span : spans) {
    SCOPED_TRACE(::testing::Message() << span.low << ".." << span.high);
    const AxisScale scale = NiceScale(span.low, span.high, true);
    const std::string format = AxisLabelFormat(scale.step, std::max(std::fabs(scale.min), std::fabs(scale.max)));
    std::set<std::string> labels;
    // Takes up to 50 ticks from min, stopping at a non-finite value or once past max by more than
    // half a step. A max that rounding puts slightly off the step grid still gets its tick.
    for (int k = 0; k < 50; ++k) {
      const double v = scale.min + k * scale.step;
      if (!std::isfinite(v) || (v > scale.max && v - scale.max > scale.step / 2)) break;
      char text[64];
      std::snprintf(text, sizeof text, format.c_str(), v);
      EXPECT_TRUE(labels.insert(text).second) << format << " gives " << text << " twice";
    }
  }
}

TEST(WiderStep, NextRoundStepUp) {
  // Steps climb the 1, 2, 5 series at each power of ten, and 2.5 goes up to 5.
  const std::pair<double, double> cases[] = {{0.5, 1}, {1, 2}, {2, 5}, {2.5, 5}, {5, 10}, {2.5e6, 5e6}, {0.25, 0.5}};
  for (const auto& [step, wider] : cases) EXPECT_DOUBLE_EQ(WiderStep(step), wider) << step;
}

// The left step stays fixed, and ends move so both axes have as many steps below zero and above.
// In the second case the left axis has 0 below and 5 above, the right 4 below and 1 above, so left
// becomes -0.8..1 and right -400000..500000.
TEST(AlignZeros, BothAxesGetTheSameStepsBelowAndAboveZero) {
  const struct {
    AxisScale left, right, want_left, want_right;
  } cases[] = {
      {{-3, 1, 1}, {-400000, 100000, 100000}, {-4, 1, 1}, {-400000, 100000, 100000}},
      {{0, 1, 0.2}, {-400000, 100000, 100000}, {-0.8, 1, 0.2}, {-400000, 500000, 100000}},
      {{0, 6e27, 1e27}, {0, 1.2e30, 2e29}, {0, 6e27, 1e27}, {0, 1.2e30, 2e29}},
      // Ends beyond the double range: left as they were.
      {{0, 1.7e308, 5e307}, {-1e308, 0, 5e307}, {0, 1.7e308, 5e307}, {-1e308, 0, 5e307}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left.min << ".." << c.left.max << " / " << c.right.min << ".." << c.right.max);
    AxisScale left = c.left, right = c.right;
    AlignZeros(left, right);
    EXPECT_DOUBLE_EQ(left.min, c.want_left.min);
    EXPECT_DOUBLE_EQ(left.max, c.want_left.max);
    EXPECT_DOUBLE_EQ(right.min, c.want_right.min);
    EXPECT_DOUBLE_EQ(right.max, c.want_right.max);
    EXPECT_EQ(left.step, c.left.step);
  }
}

// A band keeps one point per pixel column, the column's highest value at
// its first row's x: two bands over the same rows share their x.
TEST(ReducePoints, BandsKeepTheHighestAtTheColumnsFirstRow) {
  // 10000 rows over 50 columns gives 200 rows each. The alternating cents make every column's
  // highest value 0.84 for the sum and 0.83 for interest.
  const int n = 10000, columns = 50;
  std::vector<double> x(n), interest(n), sum(n);
  for (int i = 0; i < n; ++i) {
    x[i] = i + 1;
    interest[i] = (i % 2 == 0) ? 0.83 : 0.82;  // cents that alternate
    sum[i] = (i % 3 == 0) ? 0.84 : 0.83;
  }
  // The final true asks for band reduction, one point per column.
  const auto top = ReducePoints(x, sum, 1, n, columns, true);
  const auto base = ReducePoints(x, interest, 1, n, columns, true);
  ASSERT_EQ(top.size(), static_cast<std::size_t>(columns));
  ASSERT_EQ(base.size(), top.size());
  for (std::size_t k = 0; k < top.size(); ++k) {
    // Top and base pair up point by point at the same x.
    EXPECT_EQ(top[k].x, base[k].x);
    EXPECT_EQ(top[k].y, 0.84);
    EXPECT_EQ(base[k].y, 0.83);
  }
}

}  // namespace
}  // namespace hipoteca
