// SPDX-License-Identifier: GPL-3.0-or-later
#include "loan/money.h"

#include <cassert>

namespace hipoteca::loan {

Wide RoundHalfAwayFromZero(Wide numerator, Wide denominator) {
  assert(denominator > 0);
  const Wide magnitude = numerator < 0 ? -numerator : numerator;
  const Wide rounded = (2 * magnitude + denominator) / (2 * denominator);
  return numerator < 0 ? -rounded : rounded;
}

Cents MonthlyInterest(Cents balance, Rate rate) {
  // i = rate / (1200 * 10000) per month.
  return static_cast<Cents>(RoundHalfAwayFromZero(Wide{balance} * rate, Wide{1200} * kRateUnitsPerPercent));
}

Cents PercentOf(Cents amount, Rate percent) {
  return static_cast<Cents>(RoundHalfAwayFromZero(Wide{amount} * percent, Wide{100} * kRateUnitsPerPercent));
}

std::string DecimalText(std::int64_t value, int scale, int min_decimals) {
  assert(scale >= 0 && scale <= 18);
  if (min_decimals < 0 || min_decimals > scale) min_decimals = scale;
  // The magnitude as unsigned, so the lowest value has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (digits.size() <= static_cast<std::size_t>(scale)) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - scale);
  std::string fraction = digits.substr(digits.size() - scale);
  while (fraction.size() > static_cast<std::size_t>(min_decimals) && fraction.back() == '0') fraction.pop_back();
  std::string text = value < 0 ? "-" + whole : whole;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

}  // namespace hipoteca::loan
