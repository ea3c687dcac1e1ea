// SPDX-License-Identifier: GPL-3.0-or-later
// Numeric text conversion: entry texts to numbers, numbers to cell texts.
//
// Pure functions of their arguments; no locale is read and the decimal
// separator is always ".". Texts are code page 1252 bytes.
//
//   ParseInteger("  42")   -> 42, complete       ParseInteger("12a") -> 12, incomplete
//   ParseInteger("$FFFFFFFF") -> -1             ParseInteger("-2147483649") -> 2147483647
//   ParseReal("5.25 ")     -> 525 (digits read before the blank, point ignored)
//   ParseReal("-.")        -> negative zero, complete
//   FormatInteger(-5, 8)   -> "      -5"
//   FormatFixed(2.5, 8, 0) -> "       3"       FormatFixed(-0.001, 5, 2) -> "-0.00"
//   FormatFixed(1e37, 8, 0) -> " 1.0E+0037"   FormatFixed(nan, 4, 0)    -> " Nan"
//   RoundToCents(584.595)  -> 584.60          RoundToCents(-0.01)       -> -0
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/extended.h"

namespace hipoteca {

// The value read and the error position: 0 when the whole text was a number,
// otherwise the 1-based position of the first character that did not fit
// (one past the end when the text ended too early). Callers use the value
// either way.
struct ParsedInteger {
  std::int32_t value;
  int error_pos;
};
struct ParsedReal {
  Extended value;
  int error_pos;
};

ParsedInteger ParseInteger(std::string_view text);

// Raises the overflow FloatError for a text whose value lies beyond the
// extended range; never fails otherwise.
ParsedReal ParseReal(std::string_view text);

// Decimal digits of the value, "-" in front when negative, padded on the left
// with blanks to width (at most 255); never cut. Accepts 64-bit values so the
// payment table's amounts never wrap; 32-bit values format as they always did.
std::string FormatInteger(std::int64_t value, int width);

// The value with `decimals` digits after the point (0 to 216), halves away
// from zero, "-" whenever the sign bit is set, padded to width (at most 255).
// Magnitudes of 2^120 and more use the exponent form " d.dddE+dddd".
std::string FormatFixed(Extended value, int width, int decimals);

// The value with its fraction dropped toward zero; exact, keeps the sign.
Extended IntPart(Extended x);

// Whole cents, halves up, with a nudge that lets 584.595 reach 584.60:
// IntPart((x + h) * 100) * c01, each step rounded to extended.
Extended RoundToCents(Extended x);

}  // namespace hipoteca
