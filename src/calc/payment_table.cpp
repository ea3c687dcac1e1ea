// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "calc/extended.h"
#include "calc/growth_factor.h"
#include "calc/messages.h"
#include "calc/numtext.h"
#include "calc/tables.h"

namespace hipoteca {

namespace {

constexpr int kAmountColumns = 7;
constexpr int kRateRows = 11;
constexpr std::int64_t kAmountStep = 500000;
// A quarter of a percentage point a year, as a monthly rate.
constexpr double kRateStep = 1.0 / 4800.0;

// The annual rate in percent shown for a monthly rate x: cut to hundredths
// after adding half a hundredth. A negative rate is rounded by its magnitude
// and shown with "-" unless the figure is zero, so -5 reads "-5.00%".
std::string RateCaption(Extended x) {
  Extended shown = Mul(std::fabs(x), 120000);
  shown = Add(shown, 0.5L);
  shown = IntPart(shown);
  shown = Mul(shown, kOneHundredth);
  if (std::signbit(x) && shown != 0) shown = -shown;
  return FormatFixed(shown, 5, 2) + "%";
}

}  // namespace

std::optional<std::string> BuildPaymentTable(std::string_view amount_text, std::string_view rate_text,
                                             std::string_view years_text, Grid& grid) {
  const std::int32_t amount = ParseInteger(amount_text).value;
  const float rate = ToSingle(ParseReal(rate_text).value);
  const std::int32_t years = ParseInteger(years_text).value;
  if (amount == 0 || rate == 0 || years == 0) return std::string(kMissingData);

  const double base_rate = ToDouble(Mul(rate, kOneTwelveHundredth));
  // Amounts and months in 64 bits: no amount or term wraps around.
  const std::int64_t months = static_cast<std::int64_t>(years) * 12;

  std::int64_t column_amount[kAmountColumns];
  for (int j = 0; j < kAmountColumns; ++j) {
    column_amount[j] = amount + kAmountStep * j;
    grid.SetCell(j + 1, 0, FormatInteger(column_amount[j], 8));
  }

  for (int r = 0; r < kRateRows; ++r) {
    const Extended x = Add(Mul(r, kRateStep), base_rate);
    grid.SetCell(0, r + 1, RateCaption(x));
  }

  for (int r = 0; r < kRateRows; ++r) {
    // The row's rate is formed afresh, not taken from the caption.
    const float c = ToSingle(Add(Mul(r, kRateStep), base_rate));
    const float g = GrowthFactor(c, months);
    Extended q = Div(1, g);
    q = Sub(1, q);
    q = Div(c, q);
    const float f = ToSingle(q);
    for (int j = 0; j < kAmountColumns; ++j) {
      const float payment = ToSingle(Mul(static_cast<Extended>(column_amount[j]), f));
      const float shown = ToSingle(RoundToCents(payment));
      grid.SetCell(j + 1, r + 1, FormatFixed(shown, 8, 0));
    }
  }
  return std::nullopt;
}

}  // namespace hipoteca
