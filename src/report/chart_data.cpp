// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/chart_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hipoteca {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that doubles hold exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  text = Unpadded(text);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The rows of the table: those below the fixed row, or all once it is gone.
int FirstBodyRow(const Grid& grid) { return grid.HasFixedRow() ? 1 : 0; }

// One pass over the body rows (the cells of a row lie together): the first
// column as x and the given columns as values. `strip` drops a trailing
// character the first column puts after its number (the rates' "%").
std::vector<std::vector<double>> ReadRows(const Grid& grid, char strip, const std::vector<int>& cols,
                                          ChartData& chart) {
  const int rows = grid.RowCount();
  const int first = FirstBodyRow(grid);
  const std::size_t count = static_cast<std::size_t>(std::max(0, rows - first));
  chart.x.reserve(count);
  chart.grid_rows.reserve(count);
  std::vector<std::vector<double>> values(cols.size());
  for (std::vector<double>& v : values) v.reserve(count);
  double last = -std::numeric_limits<double>::infinity();
  for (int r = first; r < rows; ++r) {
    std::string_view text = grid.Cell(0, r);
    if (strip != '\0' && !text.empty() && text.back() == strip) text.remove_suffix(1);
    const double x = CellNumber(text).value_or(kNaN);
    if (!(x >= last)) chart.x_ascending = false;  // also false for NaN
    last = x;
    chart.x.push_back(x);
    chart.grid_rows.push_back(r);
    for (std::size_t k = 0; k < cols.size(); ++k)
      values[k].push_back(CellNumber(grid.Cell(cols[k], r)).value_or(kNaN));
  }
  return values;
}

ChartData PaymentChart(const Grid& grid) {
  ChartData chart;
  chart.title = "Pago de Hipotecas";
  chart.x_title = "Inter\xE9s anual (%)";
  chart.y_title = "Pago mensual";
  std::vector<int> cols;
  for (int col = 1; col < grid.ColCount(); ++col) cols.push_back(col);
  std::vector<std::vector<double>> values = ReadRows(grid, '%', cols, chart);
  for (std::size_t k = 0; k < cols.size(); ++k) {
    ChartSeries line;
    line.name = grid.HasFixedRow() ? std::string(Trimmed(grid.Cell(cols[k], 0))) : std::string();
    line.y = std::move(values[k]);
    chart.series.push_back(std::move(line));
  }
  return chart;
}

ChartData ScheduleChart(const Grid& grid, std::string_view summary) {
  ChartData chart;
  chart.title = "Amortizaci\xF3n de Hipotecas";
  chart.subtitle = SplitLines(summary);
  chart.x_title = "Mes";
  chart.y_title = "Pago del mes";
  chart.y2_title = "Resto pendiente";
  if (grid.ColCount() < 4) {
    ReadRows(grid, '\0', {}, chart);
    return chart;
  }
  std::vector<std::vector<double>> values = ReadRows(grid, '\0', {1, 2, 3}, chart);
  ChartSeries interest{"Intereses", ChartSeries::Style::kBand, -1, false, std::move(values[1])};
  // The capital is stacked on the interest: its band ends at their sum.
  ChartSeries capital{"Capital", ChartSeries::Style::kBand, 0, false, std::move(values[0])};
  for (std::size_t i = 0; i < capital.y.size(); ++i) {
    capital.y[i] += interest.y[i];
    if (std::isinf(capital.y[i])) capital.y[i] = kNaN;  // a sum beyond the double range
  }
  ChartSeries balance{"Resto", ChartSeries::Style::kLine, -1, true, std::move(values[2])};
  chart.series.push_back(std::move(interest));
  chart.series.push_back(std::move(capital));
  chart.series.push_back(std::move(balance));
  return chart;
}

ChartData CompoundChart(const Grid& grid) {
  ChartData chart;
  chart.title = "Intereses Compuestos";
  chart.x_title = "A\xF1o";
  chart.y_title = "Capital";
  if (grid.ColCount() < 2) {
    ReadRows(grid, '\0', {}, chart);
    return chart;
  }
  std::vector<std::vector<double>> values = ReadRows(grid, '\0', {1}, chart);
  chart.series.push_back({"Capital", ChartSeries::Style::kLine, -1, false, std::move(values[0])});
  return chart;
}

}  // namespace

std::string_view Unpadded(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

std::optional<double> CellNumber(std::string_view text) {
  text = Unpadded(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Check the form and gather the digits for the common short case.
  std::size_t i = 0;
  std::uint64_t mantissa = 0;
  int digits = 0, fraction = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits, ++fraction)
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  if (digits == 0) return std::nullopt;
  bool exponent = false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    exponent = true;
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == first) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  double value;
  if (!exponent && digits <= 15) {
    // Both operands are exact, so the one division rounds correctly.
    value = static_cast<double>(mantissa) / kExactPowers[fraction];
  } else {
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

ChartData PanelChart(const PanelSnapshot& panel) {
  ChartData chart;
  if (panel.grid != nullptr) {
    switch (panel.tab_index) {
      case kPaymentTab:
        chart = PaymentChart(*panel.grid);
        break;
      case kScheduleTab:
        chart = ScheduleChart(*panel.grid, panel.summary);
        break;
      case kCompoundTab:
        chart = CompoundChart(*panel.grid);
        break;
      default:
        break;
    }
  }
  if (chart.title.empty()) chart.title = "Gr\xE1" "fico";
  chart.tab_index = panel.tab_index;
  return chart;
}

std::vector<ChartPoint> ReducePoints(const std::vector<double>& x, const std::vector<double>& y,
                                     double x_min, double x_max, int columns, bool highest_only) {
  const std::size_t n = std::min(x.size(), y.size());
  std::vector<ChartPoint> out;
  const auto add_break = [&out] {
    if (!out.empty() && !std::isnan(out.back().y)) out.push_back({kNaN, kNaN});
  };
  const bool whole = columns <= 0 || n <= 2 * static_cast<std::size_t>(columns) || !(x_max > x_min);
  if (whole) {
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      if (std::isnan(x[i]) || std::isnan(y[i])) {
        add_break();
      } else {
        out.push_back({x[i], y[i]});
      }
    }
    return out;
  }

  out.reserve(4 * static_cast<std::size_t>(columns));
  // A span beyond the double range is measured in halves, which never
  // overflow.
  const bool halves = !std::isfinite(x_max - x_min);
  const double scale = halves ? columns / (x_max / 2 - x_min / 2) : columns / (x_max - x_min);
  long column = -1;
  std::size_t first = n;                   // the column's first row with an x
  std::size_t low = n, high = n;           // rows of the column's extremes
  bool gap_first = false, gap_last = false;  // gaps before its first, after its last number
  const auto flush = [&] {
    if (low == n) {
      if (gap_first) add_break();
    } else {
      if (gap_first) add_break();
      if (highest_only) {
        out.push_back({x[first], y[high]});
      } else {
        const std::size_t a = std::min(low, high), b = std::max(low, high);
        out.push_back({x[a], y[a]});
        if (b != a) out.push_back({x[b], y[b]});
      }
      if (gap_last) add_break();
    }
    low = high = n;
    gap_first = gap_last = false;
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isnan(x[i])) {
      const double position = std::floor((halves ? x[i] / 2 - x_min / 2 : x[i] - x_min) * scale);
      // A span too narrow to divide by (0 times an infinite scale) puts its
      // rows in the first column.
      const long c =
          std::isnan(position) ? 0 : static_cast<long>(std::clamp(position, 0.0, static_cast<double>(columns - 1)));
      if (c != column) {
        flush();
        column = c;
        first = i;
      }
    }
    if (std::isnan(x[i]) || std::isnan(y[i])) {
      (low == n ? gap_first : gap_last) = true;
      continue;
    }
    gap_last = false;
    if (low == n) {
      low = high = i;
    } else {
      if (y[i] < y[low]) low = i;
      if (y[i] > y[high]) high = i;
    }
  }
  flush();
  return out;
}

std::vector<std::vector<ChartPoint>> SplitAtBreaks(const std::vector<ChartPoint>& points) {
  std::vector<std::vector<ChartPoint>> runs;
  std::vector<ChartPoint> run;
  for (const ChartPoint& p : points) {
    if (std::isnan(p.y)) {
      if (!run.empty()) runs.push_back(std::move(run));
      run.clear();
    } else {
      run.push_back(p);
    }
  }
  if (!run.empty()) runs.push_back(std::move(run));
  return runs;
}

int NearestRow(const ChartData& chart, double x) {
  const std::vector<double>& xs = chart.x;
  if (xs.empty() || std::isnan(x)) return -1;
  if (chart.x_ascending) {
    const auto it = std::lower_bound(xs.begin(), xs.end(), x);
    std::size_t i = static_cast<std::size_t>(it - xs.begin());
    if (i == xs.size() || (i > 0 && x - xs[i - 1] <= xs[i] - x)) --i;
    return static_cast<int>(i);
  }
  int best = -1;
  double distance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double d = std::fabs(xs[i] - x);
    if (d < distance) {
      distance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::string RowCaption(const Grid& grid, int row) {
  std::string caption;
  for (int col = 0; col < grid.ColCount(); ++col) {
    const std::string_view header = grid.HasFixedRow() && row != 0 ? Trimmed(grid.Cell(col, 0)) : "";
    const std::string_view cell = Trimmed(grid.Cell(col, row));
    if (!caption.empty()) caption += "   ";
    if (!header.empty()) {
      caption += header;
      caption += ": ";
    }
    caption += cell;
  }
  return caption;
}

std::optional<ValueRange> RangeOf(const std::vector<double>& values) {
  std::optional<ValueRange> range;
  for (const double v : values) {
    if (std::isnan(v)) continue;
    if (!range) {
      range = ValueRange{v, v};
    } else {
      range->min = std::min(range->min, v);
      range->max = std::max(range->max, v);
    }
  }
  return range;
}

AxisScale NiceScale(double low, double high, bool extend) {
  // A span lost in the last digits of the values is no span: ticks that
  // small could not even be counted off from one another.
  // Ends that widening or rounding out would carry beyond the double range
  // stay at the largest double: the plot needs finite ends.
  constexpr double kLargest = std::numeric_limits<double>::max();
  const double magnitude_of_values = std::max(std::fabs(low), std::fabs(high));
  if (!(high > low) || high / 2 - low / 2 < 1e-9 * magnitude_of_values) {
    const double pad = magnitude_of_values == 0 ? 1 : magnitude_of_values * 0.05;
    low = std::max(low - pad, -kLargest);
    high = std::min(high + pad, kLargest);
  }
  const double raw = high / 5 - low / 5;  // no overflow for the widest spans
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  // The round step that gives the number of ticks nearest to five.
  double step = magnitude;
  for (const double f : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    const double candidate = f * magnitude;
    if (std::fabs(raw / candidate * 5 - 5) <= std::fabs(raw / step * 5 - 5)) step = candidate;
  }
  if (extend) {
    low = std::max(std::floor(low / step) * step, -kLargest);
    high = std::min(std::ceil(high / step) * step, kLargest);
  }
  // The plot measures its points from the low end: a span beyond the double
  // range keeps the middle half of it, and the values beyond are gaps.
  if (!std::isfinite(high - low)) {
    low = std::max(low, -kLargest / 2);
    high = std::min(high, kLargest / 2);
  }
  return {low, high, step};
}

double WiderStep(double step) {
  if (!(step > 0) || !std::isfinite(step)) return step;
  const double magnitude = std::pow(10.0, std::floor(std::log10(step)));
  const double leading = step / magnitude;
  // 2.5 goes on to 5 rather than to 2's 2.5 again.
  for (const double f : {2.0, 5.0, 10.0})
    if (leading < f * (1 - 1e-9)) return f * magnitude;
  return 20 * magnitude;
}

void AlignZeros(AxisScale& left, AxisScale& right) {
  if (!(left.step > 0) || !(right.step > 0)) return;
  const double below = std::max(std::round(-left.min / left.step), std::round(-right.min / right.step));
  const double above = std::max(std::round(left.max / left.step), std::round(right.max / right.step));
  const AxisScale l{-below * left.step, above * left.step, left.step};
  const AxisScale r{-below * right.step, above * right.step, right.step};
  for (const AxisScale& a : {l, r})
    if (!std::isfinite(a.min) || !std::isfinite(a.max) || !std::isfinite(a.max - a.min) || !(below >= 0) ||
        !(above >= 0))
      return;
  left = l;
  right = r;
}

std::string AxisLabelFormat(double step, double largest_magnitude) {
  if (largest_magnitude >= 1e15) {
    // The mantissa's digits down to the place of the step's last figure.
    int digits = 2;
    if (step > 0 && std::isfinite(step) && std::isfinite(largest_magnitude)) {
      double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
      int figures = 0;  // figures after the step's first: 1 for 2.5
      while (figures < 3 && std::fabs(mantissa - std::round(mantissa)) > 1e-6) {
        mantissa *= 10;
        ++figures;
      }
      const int places = static_cast<int>(std::floor(std::log10(largest_magnitude)) - std::floor(std::log10(step))) + figures;
      digits = std::clamp(places, 2, 16);
    }
    return "%." + std::to_string(digits) + "e";
  }
  int decimals = 0;
  if (step > 0 && std::isfinite(step)) {
    for (double scaled = step; decimals < 15; scaled *= 10, ++decimals) {
      if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * scaled) break;
    }
  }
  return "%." + std::to_string(decimals) + "f";
}

}  // namespace hipoteca
