// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the numeric conversions, checked against references:
//
//   ParseReal     complete numbers of up to 19 digits with X - F within +-27
//                 must give glibc's correctly rounded strtold, bit for bit;
//                 other complete numbers within one unit in the last place.
//   ParseInteger  complete decimal and "$" numbers in range give strtoll's
//                 and strtoul's value.
//   FormatFixed   values with at most 18 significant digits below 10^28,
//                 where the digit rule is exact, give their decimal digits
//                 rounded half away from zero; any other value any width and
//                 decimals give a text of at least the width.
//   FormatInteger the digits snprintf writes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/extended.h"
#include "calc/numtext.h"

using namespace hipoteca;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& got, const std::string& want) {
  std::fprintf(stderr, "%s: \"%.*s\": got \"%s\", want \"%s\"\n", what, static_cast<int>(text.size()), text.data(),
               got.c_str(), want.c_str());
  std::abort();
}

std::string Show(long double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%La", x);
  return buf;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The shape of a complete real number: blanks, sign, digits, "." digits,
// exponent. `significant` counts digits from the first nonzero one.
struct RealShape {
  bool complete = false;
  bool any_digit = false;
  bool negative = false;
  int significant = 0;
  long long power = 0;  // X - F, saturated far beyond the extended range
};

RealShape ShapeOf(std::string_view t) {
  RealShape s;
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) s.negative = t[i++] == '-';
  if (i == t.size()) return s;
  long long fraction = 0;
  auto digits = [&](bool in_fraction) {
    for (; i < t.size() && IsDigit(t[i]); ++i) {
      s.any_digit = true;
      if (s.significant > 0 || t[i] != '0') ++s.significant;
      if (in_fraction) ++fraction;
    }
  };
  digits(false);
  if (i < t.size() && t[i] == '.') {
    ++i;
    digits(true);
  }
  long long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) minus = t[i++] == '-';
    if (i == t.size() || !IsDigit(t[i])) return s;
    for (; i < t.size() && IsDigit(t[i]); ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), 1000000000LL);
    if (minus) exponent = -exponent;
  }
  s.complete = i == t.size();
  s.power = exponent - fraction;
  return s;
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

void CheckParseReal(const std::string& text) {
  const RealShape shape = ShapeOf(text);
  ParsedReal got{};
  try {
    got = ParseReal(text);
  } catch (const FloatError&) {
    // Overflow only for complete numbers beyond the extended range.
    if (!shape.complete || shape.power + shape.significant < 4900) Fail("ParseReal raised", text, "", "");
    return;
  }
  if ((got.error_pos == 0) != shape.complete) Fail("ParseReal error position", text, std::to_string(got.error_pos), "");
  if (!shape.complete || std::llabs(shape.power) > 4800) return;

  long double want = shape.negative ? -0.0L : 0.0L;
  if (shape.any_digit) {
    char* end = nullptr;
    want = std::strtold(text.c_str(), &end);
    if (*end != '\0') Fail("strtold stopped early", text, "", "");
  }
  if (shape.significant <= 19 && shape.power >= -27 && shape.power <= 27) {
    if (!SameBits(got.value, want)) Fail("ParseReal", text, Show(got.value), Show(want));
  } else if (std::isnormal(want) && !SameBits(got.value, want) &&
             !SameBits(got.value, std::nextafterl(want, 0.0L)) &&
             !SameBits(got.value, std::nextafterl(want, want * 2))) {
    Fail("ParseReal beyond one unit", text, Show(got.value), Show(want));
  }
}

void CheckParseInteger(const std::string& text) {
  const ParsedInteger got = ParseInteger(text);
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return;
  const bool hex = text[i] == '$';
  const std::size_t digits_from = hex ? i + 1 : (text[i] == '-' || text[i] == '+') ? i + 1 : i;
  const std::size_t digit_count = text.size() - digits_from;
  if (digit_count == 0) return;
  for (std::size_t k = digits_from; k < text.size(); ++k) {
    if (hex ? !std::isxdigit(static_cast<unsigned char>(text[k])) : !IsDigit(text[k])) return;
  }
  long long want;
  if (hex) {
    if (digit_count > 8) return;
    want = static_cast<std::int32_t>(std::strtoul(text.c_str() + digits_from, nullptr, 16));
  } else {
    if (digit_count > 18) return;
    want = std::strtoll(text.c_str() + i, nullptr, 10);
    if (want < INT32_MIN || want > INT32_MAX) return;
  }
  if (got.value != want || got.error_pos != 0) Fail("ParseInteger", text, std::to_string(got.value), std::to_string(want));
}

// The decimal digits of t * 10^p rounded half away from zero to `decimals`
// places: integer digits without leading zeros, then the decimals.
std::string ExactFixed(std::uint64_t t, int p, bool negative, int decimals) {
  std::string digits = std::to_string(t);
  std::string integer, fraction;
  if (p >= 0) {
    integer = digits + std::string(static_cast<std::size_t>(p), '0');
  } else {
    const std::size_t j = static_cast<std::size_t>(-p);
    if (digits.size() <= j) digits.insert(0, j + 1 - digits.size(), '0');
    integer = digits.substr(0, digits.size() - j);
    fraction = digits.substr(digits.size() - j);
  }
  const std::size_t d = static_cast<std::size_t>(decimals);
  const bool up = fraction.size() > d && fraction[d] >= '5';
  fraction.resize(d, '0');
  std::string all = integer + fraction;
  if (up) {
    std::size_t k = all.size();
    while (k > 0 && all[k - 1] == '9') all[--k] = '0';
    if (k == 0) all.insert(0, 1, '1');
    else ++all[k - 1];
  }
  integer = all.substr(0, all.size() - d);
  fraction = all.substr(all.size() - d);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  std::string text = (negative ? "-" : "") + integer;
  if (d > 0) text += "." + fraction;
  return text;
}

std::string PadTo(std::string text, int width) {
  width = std::min(width, 255);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

void CheckExactFormatFixed(FuzzedDataProvider& in) {
  std::uint64_t t = in.ConsumeIntegralInRange<std::uint64_t>(0, 999999999999999999ull);
  const int p = in.ConsumeIntegralInRange(-17, 27);
  const bool negative = in.ConsumeBool();
  const int decimals = in.ConsumeIntegralInRange(-3, 230);
  const int width = in.ConsumeIntegralInRange(-3, 300);
  std::uint64_t five = 1;
  for (int k = 0; k < std::abs(p); ++k) five *= 5;
  long double x;
  if (p < 0) {
    // t / 10^j is exact in binary only when 5^j divides t: t = q * 5^j.
    const std::uint64_t q = t / five;
    t = q * five;
    x = std::ldexp(static_cast<long double>(q), p);
  } else {
    // t * 10^p = (t * 5^p) * 2^p, exact while t * 5^p fits in 64 bits.
    const std::uint64_t limit = UINT64_MAX / five;
    if (t > limit) t %= limit;
    x = std::ldexp(static_cast<long double>(t * five), p);
  }
  if (negative) x = -x;
  const std::string got = FormatFixed(x, width, decimals);
  const std::string want = PadTo(ExactFixed(t, p, negative, std::clamp(decimals, 0, 216)), width);
  if (got != want) Fail("FormatFixed", Show(x), got, want);
}

void CheckAnyFormatFixed(FuzzedDataProvider& in) {
  long double x = 0;
  const auto bytes = in.ConsumeBytes<std::uint8_t>(10);
  if (!bytes.empty()) std::memcpy(&x, bytes.data(), bytes.size());
  // Only encodings that arithmetic produces: the explicit integer bit is set
  // exactly when the exponent field is not zero.
  unsigned char raw[16] = {};
  std::memcpy(raw, &x, 10);
  const bool normal_exponent = (raw[8] | (raw[9] & 0x7f)) != 0;
  raw[7] = static_cast<unsigned char>(normal_exponent ? raw[7] | 0x80 : raw[7] & 0x7f);
  std::memcpy(&x, raw, 10);
  const int width = in.ConsumeIntegral<std::int32_t>();
  const int decimals = in.ConsumeIntegral<std::int32_t>();
  const std::string text = FormatFixed(x, width, decimals);
  if (static_cast<int>(text.size()) < std::min(width, 255) || text.empty()) Fail("FormatFixed width", Show(x), text, "");
}

void CheckFormatInteger(FuzzedDataProvider& in) {
  const auto value = in.ConsumeIntegral<std::int64_t>();
  const int width = in.ConsumeIntegral<std::int32_t>();
  char want[300];
  std::snprintf(want, sizeof want, "%*lld", std::clamp(width, 0, 255), static_cast<long long>(value));
  const std::string got = FormatInteger(value, width);
  if (got != want) Fail("FormatInteger", std::to_string(value), got, want);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string text = in.ConsumeRandomLengthString(80);
  CheckParseReal(text);
  CheckParseInteger(text);
  CheckExactFormatFixed(in);
  CheckAnyFormatFixed(in);
  CheckFormatInteger(in);
  return 0;
}
