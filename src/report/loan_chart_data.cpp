// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/loan_chart_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/cp1252.h"
#include "loan/spanish_numbers.h"

namespace hipoteca {

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// The balances in strong hues apart on paper; the payment's bands pale, so
// that the lines stay readable where they cross them.
constexpr std::uint32_t kBalanceColours[] = {0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd};
constexpr std::uint32_t kInterestColour = 0xf2b25c;
constexpr std::uint32_t kCapitalColour = 0x9fc3e6;
constexpr const char* kNoFigure = "\x97";  // an em dash: the loan has ended

double Euros(loan::Cents cents) { return static_cast<double>(cents) / 100.0; }

// "Pendiente (Oferta A)", or "Pendiente" for a loan without a name.
std::string Named(const std::string& what, const std::string& name) {
  return name.empty() ? what : what + " (" + name + ")";
}

}  // namespace

LoanChart BuildLoanChart(const std::vector<NamedLoan>& balances, const std::optional<NamedLoan>& split) {
  LoanChart chart;
  ChartData& data = chart.data;
  data.title = "Capital pendiente y cuota mensual";
  data.x_title = "Mes";
  data.y_title = "Capital pendiente (\x80)";
  if (split) data.y2_title = "Cuota (\x80)";

  std::size_t months = split ? split->result->rows.size() : 0;
  for (const NamedLoan& loan : balances) months = std::max(months, loan.result->rows.size());
  const int columns = 1 + static_cast<int>(balances.size()) + (split ? 3 : 0);
  chart.figures = Grid(columns, static_cast<int>(months) + 1);
  Grid& figures = chart.figures;
  figures.SetCell(0, 0, "Mes");
  for (std::size_t m = 1; m <= months; ++m) {
    data.x.push_back(static_cast<double>(m));
    data.grid_rows.push_back(static_cast<int>(m));
    figures.SetCell(0, static_cast<int>(m), std::to_string(m));
  }

  // Cells and chart values of one column: a loan's figure for each month it
  // runs, a gap after its end.
  const auto fill = [&](int col, const loan::LoanResult& result, auto figure, std::vector<double>& y) {
    y.assign(months, kGap);
    for (std::size_t m = 1; m <= months; ++m) {
      const bool running = m <= result.rows.size();
      const loan::Cents cents = running ? figure(result.rows[m - 1]) : 0;
      if (running) y[m - 1] = Euros(cents);
      figures.SetCell(col, static_cast<int>(m), running ? Utf8ToCp1252(loan::SpanishMoney(cents)) : kNoFigure);
    }
  };

  // Hovering reads the balances first, then the payment; the chart draws
  // the bands first, so that the lines stand on them.
  const int payment_col = 1 + static_cast<int>(balances.size());
  if (split) {
    const std::string name = Utf8ToCp1252(split->name);
    if (!name.empty()) data.subtitle.push_back("Intereses y capital de la cuota: " + name);
    ChartSeries interest{"Intereses", ChartSeries::Style::kBand, -1, true, {}, kInterestColour};
    ChartSeries capital{"Capital", ChartSeries::Style::kBand, 0, true, {}, kCapitalColour};
    std::vector<double> payment;
    figures.SetCell(payment_col, 0, Named("Cuota", name));
    fill(payment_col, *split->result, [](const loan::MonthRow& r) { return r.payment; }, payment);
    figures.SetCell(payment_col + 1, 0, "Intereses");
    fill(payment_col + 1, *split->result, [](const loan::MonthRow& r) { return r.interest; }, interest.y);
    figures.SetCell(payment_col + 2, 0, "Capital");
    fill(payment_col + 2, *split->result, [](const loan::MonthRow& r) { return r.principal; }, capital.y);
    // The capital's band stands on the interest's.
    for (std::size_t m = 0; m < months; ++m) capital.y[m] += interest.y[m];
    data.series.push_back(std::move(interest));
    data.series.push_back(std::move(capital));
  }
  for (std::size_t k = 0; k < balances.size(); ++k) {
    const int col = 1 + static_cast<int>(k);
    const std::string name = Utf8ToCp1252(balances[k].name);
    ChartSeries line{name.empty() ? "Pendiente" : name, ChartSeries::Style::kLine, -1, false, {},
                     kBalanceColours[k % std::size(kBalanceColours)]};
    figures.SetCell(col, 0, Named("Pendiente", name));
    fill(col, *balances[k].result, [](const loan::MonthRow& r) { return r.balance; }, line.y);
    data.series.push_back(std::move(line));
  }
  return chart;
}

}  // namespace hipoteca
