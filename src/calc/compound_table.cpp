// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/extended.h"
#include "calc/messages.h"
#include "calc/numtext.h"
#include "calc/tables.h"

namespace hipoteca {

std::optional<std::string> BuildCompoundTable(std::string_view capital_text, std::string_view rate_text,
                                              std::string_view years_text, Grid& grid) {
  grid.SetCell(0, 0, "A\xD1OS ");
  grid.SetCell(1, 0, " INTERESES COMPUESTOS");

  const double capital = ToDouble(ParseReal(capital_text).value);
  const double rate = ToDouble(ParseReal(rate_text).value);
  const std::int32_t years = ParseInteger(years_text).value;
  if (capital == 0 || rate == 0 || years == 0) return std::string(kMissingData);
  if (years > kMaxTermRows) return std::string(kCompoundTooLong);

  double v = capital;
  grid.SetRowCount(static_cast<std::int64_t>(years) + 1);
  for (std::int32_t y = 1; y <= years; ++y) {
    v = ToDouble(Add(Mul(Mul(kOneHundredth, rate), v), v));
    grid.SetCell(0, y, FormatInteger(y, 15));
    grid.SetCell(1, y, FormatFixed(v, 15, 0));
  }
  return std::nullopt;
}

}  // namespace hipoteca
