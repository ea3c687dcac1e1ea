// SPDX-License-Identifier: GPL-3.0-or-later
#include "loan/spanish_numbers.h"

namespace hipoteca::loan {

namespace {

// "-1234567.5" -> "-1.234.567,5".
std::string Spanish(std::string_view decimal) {
  std::string sign;
  if (!decimal.empty() && decimal.front() == '-') {
    sign = "-";
    decimal.remove_prefix(1);
  }
  const std::size_t point = decimal.find('.');
  const std::string_view whole = decimal.substr(0, point);
  std::string text;
  for (std::size_t k = 0; k < whole.size(); ++k) {
    if (k > 0 && (whole.size() - k) % 3 == 0) text += '.';
    text += whole[k];
  }
  if (point != std::string_view::npos) {
    text += ',';
    text.append(decimal.substr(point + 1));
  }
  return sign.append(text);
}

}  // namespace

std::string SpanishAmount(Cents cents) { return Spanish(MoneyText(cents)); }

std::string SpanishMoney(Cents cents) { return SpanishAmount(cents) + " \xE2\x82\xAC"; }

std::string SpanishPercent(Rate rate) { return Spanish(DecimalText(rate, 4, 2)) + " %"; }

std::string SpanishRate(Rate rate) { return Spanish(DecimalText(rate, 4, 0)); }

std::string SpanishDecimalPercent(std::string_view decimal) { return Spanish(decimal) + " %"; }

}  // namespace hipoteca::loan
