// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/numtext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "calc/quad.h"

namespace hipoteca {

namespace {

constexpr int kMaxWidth = 255;
constexpr int kMaxDecimals = 216;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PadLeft(std::string text, int width) {
  width = std::min(width, kMaxWidth);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

int Position(std::size_t index) { return static_cast<int>(std::min<std::size_t>(index + 1, 0x7fffffff)); }

// Both parses start alike: blanks (code 32 only, a tab does not fit) and an
// optional "-" or "+"; i ends past both.
struct Start {
  std::size_t i = 0;
  bool negative = false;
  bool signed_ = false;
};
Start ReadStart(std::string_view text) {
  Start start;
  while (start.i < text.size() && text[start.i] == ' ') ++start.i;
  if (start.i < text.size() && (text[start.i] == '-' || text[start.i] == '+')) {
    start.negative = text[start.i] == '-';
    start.signed_ = true;
    ++start.i;
  }
  return start;
}

}  // namespace

ParsedInteger ParseInteger(std::string_view text) {
  auto [i, negative, signed_] = ReadStart(text);
  // Hexadecimal only without a sign: after one, "$" does not fit.
  if (!signed_ && i < text.size() && text[i] == '$') {
    ++i;
    if (i == text.size()) return {0, Position(i)};
    std::uint32_t acc = 0;
    for (; i < text.size(); ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0 || acc > 0x0FFFFFFFu) return {static_cast<std::int32_t>(acc), Position(i)};
      acc = acc * 16 + static_cast<std::uint32_t>(digit);
    }
    return {static_cast<std::int32_t>(acc), 0};
  }
  if (i == text.size()) return {0, Position(i)};

  std::uint32_t acc = 0;
  for (; i < text.size(); ++i) {
    // The failure value is the accumulator without its sign.
    if (!IsDigit(text[i]) || acc > 214748364u) return {static_cast<std::int32_t>(acc), Position(i)};
    acc = acc * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) {
    const auto value = static_cast<std::int32_t>(0u - acc);
    return {value, value <= 0 ? 0 : Position(text.size())};
  }
  return {static_cast<std::int32_t>(acc), acc <= 2147483647u ? 0 : Position(text.size())};
}

ParsedReal ParseReal(std::string_view text) {
  auto [i, negative, signed_] = ReadStart(text);
  if (i == text.size()) return {0, Position(i)};

  // M is exact in quadruple up to 34 digits; up to 19 digits it is the same
  // whole number that digit-by-digit accumulation in extended gives.
  Quad mantissa = 0;
  std::int64_t fraction_digits = 0;
  auto take_digit = [&](char c) {
    mantissa = mantissa * 10 + (c - '0');
    if (ToExtended(mantissa) > std::numeric_limits<Extended>::max()) RaiseFloatError(FloatFault::kOverflow);
  };
  auto fail = [&](std::size_t at) { return ParsedReal{ToExtended(mantissa), Position(at)}; };

  for (; i < text.size() && IsDigit(text[i]); ++i) take_digit(text[i]);
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      take_digit(text[i]);
      ++fraction_digits;
    }
  }
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    if (i == text.size()) return fail(i);
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      // Any exponent past a million already means infinity or zero.
      exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1000000000);
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i < text.size()) return fail(i);

  const std::int64_t power = exponent - fraction_digits;
  Extended value;
  if (power >= 5120) {
    value = std::numeric_limits<Extended>::infinity();
  } else if (power <= -5120 || mantissa == 0) {
    value = 0;
  } else if (power >= -27 && power <= 27 && mantissa < 18446744073709551616.0L) {
    // The decimal number correctly rounded: an exact M and an exact power.
    const Extended m = ToExtended(mantissa);
    value = power >= 0 ? m * ExactPowerOfTen(static_cast<int>(power))
                       : m / ExactPowerOfTen(static_cast<int>(-power));
  } else {
    value = ToExtended(QuadScaleByPowerOfTen(mantissa, static_cast<int>(power)));
    if (std::isinf(value)) RaiseFloatError(FloatFault::kOverflow);
  }
  return {negative ? -value : value, 0};
}

std::string FormatInteger(std::int64_t value, int width) {
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char digits[24];
  char* p = digits + sizeof digits;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  return PadLeft(std::string(p, digits + sizeof digits), width);
}

namespace {

// Digits of a scaled value: a lead digit (0 or 1) and the digits after it;
// room for the most that a fixed-form text can show (36 integer digits and
// 216 decimals).
struct DigitString {
  char digits[1 + 36 + kMaxDecimals + 8];
  int size = 19;
  char& operator[](int i) { return digits[i]; }
};

// The 64-bit significand and the unbiased exponent of an extended value,
// read from its bits: the library calls for them save and restore the whole
// floating-point environment, which costs more than the rest of a cell.
std::uint64_t Significand(Extended x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
int BinaryExponent(Extended normal) {
  std::uint16_t bits;
  std::memcpy(&bits, reinterpret_cast<const char*>(&normal) + 8, sizeof bits);
  return (bits & 0x7fff) - 16383;
}

// The 19 digits of v (0 <= v < 16): the lead digit, 1 when v * 10^17 formed
// in extended and rounded to a whole number (ties to even) reaches 10^18,
// then the 18 digits below 10^18. Adding 2^63 rounds to a whole number in
// the current mode (nearest, ties to even) and leaves it in the significand.
void MakeDigits(Extended v, DigitString& d) {
  const Extended scaled = v * 1e17L;  // below 1.6e18, far from 2^63
  std::uint64_t n = Significand(scaled + 0x1p63L) - (std::uint64_t{1} << 63);
  constexpr std::uint64_t kLead = 1000000000000000000ull;
  d[0] = '0';
  if (n >= kLead) {
    d[0] = '1';
    n -= kLead;
  }
  // Two halves of nine digits, each written in 32-bit arithmetic.
  for (int half = 0; half < 2; ++half) {
    auto part = static_cast<std::uint32_t>(half == 0 ? n % 1000000000 : n / 1000000000);
    for (int i = half == 0 ? 18 : 9, stop = i - 9; i > stop; --i) {
      d[i] = static_cast<char>('0' + part % 10);
      part /= 10;
    }
  }
  d.size = 19;
}

// Keeps k digits after the lead digit: from 18 on, zeros are appended;
// below, the digit that follows decides, halves away from zero.
void RoundDigits(DigitString& d, int k) {
  if (k >= 18) {
    for (; d.size < k + 1; ++d.size) d[d.size] = '0';
    return;
  }
  if (d[k + 1] < '5') return;
  for (int i = k; i >= 0; --i) {
    if (d[i] != '9') {
      ++d[i];
      return;
    }
    d[i] = '0';
  }
}

// A text of known length, built in place after the blanks that pad it to
// the width: one allocation at most.
class TextBuilder {
 public:
  explicit TextBuilder(int length, int width) {
    const int pad = std::max(0, std::clamp(width, 0, kMaxWidth) - length);
    text_.reserve(static_cast<std::size_t>(pad + length));
    text_.assign(static_cast<std::size_t>(pad), ' ');
  }
  void Put(char c) { text_ += c; }
  void Put(const char* p, int n) { text_.append(p, static_cast<std::size_t>(n)); }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace

std::string FormatFixed(Extended value, int width, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  if (std::isnan(value)) return PadLeft("Nan", width);
  if (std::isinf(value)) return PadLeft(value > 0 ? "+Inf" : "-Inf", width);

  const bool negative = std::signbit(value);
  Extended v = std::fabs(value);
  int exponent = 0;
  if (v >= 10) {
    for (;;) {
      const int b = BinaryExponent(v);
      const int s = b * 19728 / 65536;  // b is positive: the quotient is the floor
      if (s == 0) break;
      v = DivideByPowerOfTen(v, s);
      exponent += s;
    }
  }

  DigitString d;
  MakeDigits(v, d);
  if (exponent > 35) {
    const int n = std::clamp(std::max(width, 0) - 8, 2, 18);  // no overflow for any width
    RoundDigits(d, n);
    const bool lead = d[0] == '1';
    const char* shown = &d[lead ? 0 : 1];
    const int shown_exponent = lead ? exponent + 1 : exponent;
    TextBuilder text(n + 8, width);
    text.Put(negative ? '-' : ' ');
    text.Put(shown[0]);
    text.Put('.');
    text.Put(shown + 1, n - 1);
    text.Put('E');
    text.Put(shown_exponent < 0 ? '-' : '+');
    const int e = std::abs(shown_exponent);
    const char exponent_digits[4] = {static_cast<char>('0' + e / 1000 % 10), static_cast<char>('0' + e / 100 % 10),
                                     static_cast<char>('0' + e / 10 % 10), static_cast<char>('0' + e % 10)};
    text.Put(exponent_digits, 4);
    return text.Take();
  }

  RoundDigits(d, exponent + 1 + decimals);
  // A lead digit of 1 is shown; otherwise a magnitude below 1 shows one 0.
  const int first = d[0] == '1' ? 0 : 1;
  const int integer_digits = exponent + 2 - first;
  TextBuilder text((negative ? 1 : 0) + integer_digits + (decimals > 0 ? decimals + 1 : 0), width);
  if (negative) text.Put('-');
  text.Put(&d[first], integer_digits);
  if (decimals > 0) {
    text.Put('.');
    text.Put(&d[exponent + 2], decimals);
  }
  return text.Take();
}

Extended IntPart(Extended x) { return std::trunc(x); }

Extended RoundToCents(Extended x) {
  Extended t = Add(x, kCentRounding);
  t = Mul(t, 100);
  t = IntPart(t);
  return Mul(t, kOneHundredth);
}

}  // namespace hipoteca
