// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "calc/extended.h"
#include "calc/messages.h"
#include "calc/numtext.h"
#include "calc/tables.h"

namespace hipoteca {

std::string_view TermCaption(bool months) {
  return months ? "Meses de Amortizaci\xF3n:" : "A\xF1os de Amortizaci\xF3n:";
}

std::optional<std::string> BuildSchedule(std::string_view amount_text, std::string_view rate_text,
                                         std::string_view term_text, bool months, bool decimals,
                                         Grid& grid, std::string& summary) {
  grid.SetCell(1, 0, "CAPITAL");
  grid.SetCell(2, 0, "INTERESES");
  grid.SetCell(3, 0, "RESTO");
  grid.SetCell(0, 0, "MES");

  const double amount = ToDouble(ParseReal(amount_text).value);
  const double rate = ToDouble(ParseReal(rate_text).value);
  const std::int32_t term = ParseInteger(term_text).value;
  if (amount == 0 || rate == 0 || term == 0) return std::string(kMissingData);

  // Periods in 64 bits, so that a term in years never wraps around.
  const std::int64_t n = months ? term : static_cast<std::int64_t>(term) * 12;
  if (n > kMaxTermRows) return std::string(kScheduleTooLong);

  const double i = ToDouble(Mul(rate, kOneTwelveHundredth));
  double g = ToDouble(Add(1, i));
  for (std::int64_t k = 1; k < n; ++k) g = ToDouble(Mul(Add(1, i), g));

  Extended q = Div(1, g);
  q = Sub(1, q);
  q = Div(i, q);
  const double payment = ToDouble(Mul(q, amount));

  const int d = decimals ? 2 : 0;
  summary = "Recibo Mensual: " + FormatFixed(payment, 1, d);
  summary += "\r\nTotal a Pagar: " + FormatFixed(Mul(static_cast<Extended>(n), payment), 1, d);

  // Entry k holds the interest of period k and the balance after it; each
  // period's interest is rounded to cents while the payment is not, so the
  // fractions of a cent carry into the balance.
  const std::size_t entries = n > 0 ? static_cast<std::size_t>(n) + 1 : 1;
  std::vector<double> balance(entries), interest(entries);
  balance[0] = amount;
  for (std::size_t k = 1; k < entries; ++k) {
    interest[k] = ToDouble(RoundToCents(Mul(balance[k - 1], i)));
    balance[k] = ToDouble(Add(Sub(balance[k - 1], payment), interest[k]));
  }
  double total_interest = 0;
  for (std::size_t k = 1; k < entries; ++k) total_interest = ToDouble(Add(total_interest, interest[k]));
  summary += "\r\nTotal Intereses: " + FormatFixed(total_interest, 1, d);

  grid.SetRowCount(n + 1);
  for (std::size_t r = 1; r < entries; ++r) {
    const int row = static_cast<int>(r);
    grid.SetCell(0, row, FormatInteger(row, 5));
    grid.SetCell(1, row, FormatFixed(Sub(payment, interest[r]), 10, d));
    grid.SetCell(2, row, FormatFixed(interest[r], 10, d));
    grid.SetCell(3, row, FormatFixed(balance[r], 15, d));
  }
  return std::nullopt;
}

}  // namespace hipoteca
