// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hipoteca {
namespace {

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

TEST(ParseInteger, AcceptsAndFailsAsDocumented) {
  struct Case {
    const char* text;
    std::int32_t value;
    bool complete;
  };
  const Case cases[] = {
      {"", 0, false},
      {"  42", 42, true},
      {"42 ", 42, false},  // a trailing blank ends the number
      {"+7", 7, true},
      {"-7", -7, true},
      {"12a", 12, false},
      {"-12a", 12, false},  // the failure value has no sign
      {"5,5", 5, false},
      {"100.000", 100, false},
      {"1e3", 1, false},
      {"0x10", 0, false},
      {"$1F", 31, true},
      {"$ff", 255, true},
      {"$FFFFFFFF", -1, true},
      {"$", 0, false},
      {"-$10", 0, false},
      {"\t5", 0, false},  // only the blank is skipped
      {"   ", 0, false},
      {"-", 0, false},
      {"2147483647", 2147483647, true},
      {"2147483648", std::numeric_limits<std::int32_t>::min(), false},
      {"-2147483648", std::numeric_limits<std::int32_t>::min(), true},
      {"-2147483649", 2147483647, false},
      {"3000000000", 300000000, false},  // the tenth digit would pass 2^31
      {"$100000000", 268435456, false},  // the ninth hex digit would pass 2^32
      {"000000000000012", 12, true},     // leading zeros never overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedInteger parsed = ParseInteger(c.text);
    EXPECT_EQ(parsed.value, c.value);
    EXPECT_EQ(parsed.error_pos == 0, c.complete);
  }
}

TEST(ParseReal, AcceptsAndFailsAsDocumented) {
  struct Case {
    const char* text;
    Extended value;
    bool complete;
  };
  const Case cases[] = {
      {"", 0, false},
      {" 5.25", 5.25L, true},
      {"5.", 5, true},
      {".5", 0.5L, true},
      {".", 0, true},
      {"e5", 0, true},
      {"1.5E+2", 150, true},
      {"2.5e-1", 0.25L, true},
      {"-3.75", -3.75L, true},
      {"5,25", 5, false},
      {"5.25 ", 525, false},  // digits run together, the point ignored
      {"3.5%", 35, false},
      {"-5.5x", 55, false},
      {"5e", 5, false},
      {"5e+", 5, false},
      {"1e2x", 1, false},
      {"abc", 0, false},
      {"-", 0, false},
      {"0.1", 0.1L, true},  // correctly rounded to extended
      {"1e-27", 1e-27L, true},
      {"123456789012345678.9", 123456789012345678.9L, true},
      {"18446744073709551615", 18446744073709551615.0L, true},
      {"1e5120", kInf, true},
      {"1e-5120", 0, true},
      {"1e4932", 1e4932L, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedReal parsed = ParseReal(c.text);
    EXPECT_EQ(parsed.value, c.value);
    EXPECT_EQ(parsed.error_pos == 0, c.complete);
  }
}

TEST(ParseReal, MinusSignGivesNegativeZero) {
  for (const char* text : {"-.", "-0", "-0e-7", "-1e-5200"}) {
    SCOPED_TRACE(text);
    const Extended v = ParseReal(text).value;
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(std::signbit(v));
  }
}

TEST(ParseReal, ValueBeyondExtendedRangeOverflows) {
  // Between the extended range (about 1.19e4932) and the power 5120 that
  // gives infinity outright.
  for (const char* text : {"1e4933", "2e5000", "-1e5119"}) {
    SCOPED_TRACE(text);
    try {
      ParseReal(text);
      FAIL() << "no error";
    } catch (const FloatError& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow");
    }
  }
}

TEST(ParseReal, LongMantissaWithLargeNegativePowerStaysFinite) {
  // 4000 digits divided by 10^4100: both far outside +-27, a careful scaling
  // keeps the quotient of 10^-101.
  const std::string text = "1" + std::string(3999, '0') + "e-4100";
  const Extended v = ParseReal(text).value;
  EXPECT_GT(v, 0.99e-101L);
  EXPECT_LT(v, 1.01e-101L);
}

TEST(FormatInteger, PadsAndNeverCuts) {
  struct Case {
    std::int64_t value;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {100000, 8, "  100000"},
      {-5, 8, "      -5"},
      {2147483647, 8, "2147483647"},
      {std::numeric_limits<std::int32_t>::min(), 8, "-2147483648"},
      {0, 0, "0"},
      {7, -3, "7"},
      {2147983647, 8, "2147983647"},  // payment amounts beyond 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatInteger(c.value, c.width), c.text);
  }
  EXPECT_EQ(FormatInteger(1, 300).size(), 255u);  // widths above 255 count as 255
}

TEST(FormatFixed, DigitsRoundingAndSigns) {
  struct Case {
    Extended value;
    int width;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {2.5L, 8, 0, "       3"},  // halves away from zero
      {3.5L, 8, 0, "       4"},
      {-2.5L, 8, 0, "      -3"},
      {584.5L, 8, 0, "     585"},
      {0.5L, 1, 0, "1"},
      {-0.3L, 1, 0, "-0"},  // the sign stays when every digit is 0
      {0, 8, 0, "       0"},
      {5, 5, 2, " 5.00"},
      {0.125L, 1, 2, "0.13"},
      {-0.001L, 5, 2, "-0.00"},
      {9.996L, 5, 2, "10.00"},  // carry into a new integer digit
      {99.995L, 1, 2, "100.00"},
      {123.456L, 15, 2, "         123.46"},
      {123456.789L, 1, 2, "123456.79"},
      {1e20L, 8, 0, "100000000000000000000"},
      {1e37L, 8, 0, " 1.0E+0037"},
      {1e37L, 15, 2, " 1.000000E+0037"},
      {-1e37L, 8, 0, "-1.0E+0037"},
      {12, 1, 1, "12.0"},  // lead digit 1: 10 <= v < 16 after scaling
      {5116.497L, 1, 0, "5116"},
      {0.1L, 1, 20, "0.10000000000000000000"},  // 17 places generated, zeros after
      {kInf, 6, 0, "  +Inf"},
      {-kInf, 1, 0, "-Inf"},
      {std::numeric_limits<Extended>::quiet_NaN(), 4, 2, " Nan"},
      // The lowest width pads nothing and overflows nothing.
      {5, std::numeric_limits<int>::min(), 2, "5.00"},
      {1e37L, std::numeric_limits<int>::min(), 0, " 1.0E+0037"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text);
  }
  EXPECT_EQ(FormatFixed(-0.0L, 8, 0), "      -0");
}

TEST(FormatFixed, ExponentFormStartsAtTwoToThe120) {
  // E passes 35 exactly when the binary exponent reaches 120.
  const Extended edge = std::ldexp(1.0L, 120);
  EXPECT_EQ(FormatFixed(edge, 8, 0), " 1.3E+0036");
  EXPECT_EQ(FormatFixed(std::nextafter(edge, 0.0L), 1, 0), "1329227995784915873000000000000000000");
  // The digit count follows the width, from 2 up to 18.
  EXPECT_EQ(FormatFixed(edge, 30, 0), "     1.32922799578491587E+0036");
  // When scaling ends at 10 or more the lead digit 1 is shown and the digits
  // are rounded one place further on, so the shown ones are cut: 11.897...
  // shows as 1.1.
  EXPECT_EQ(FormatFixed(std::numeric_limits<Extended>::max(), 1, 0), " 1.1E+4932");
}

TEST(IntPart, CutsTowardZeroKeepingTheSign) {
  EXPECT_EQ(IntPart(2.7L), 2);
  EXPECT_EQ(IntPart(-2.7L), -2);
  EXPECT_TRUE(std::signbit(IntPart(-0.4L)));
}

TEST(RoundToCents, HalvesUpWithTheNudge) {
  struct Case {
    Extended value;
    const char* cents;  // FormatFixed of the result with 2 decimals
  };
  const Case cases[] = {
      {584.594L, "584.59"},
      {584.595L, "584.60"},  // lies below the half cent in binary, still goes up
      {5116.497L, "5116.50"},
      {-584.594L, "-584.58"},  // cut toward zero after adding h
      {0.004L, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cents);
    EXPECT_EQ(FormatFixed(RoundToCents(c.value), 1, 2), c.cents);
  }
  EXPECT_EQ(FormatFixed(RoundToCents(5116.497L), 1, 0), "5117");
  EXPECT_TRUE(std::signbit(RoundToCents(-0.01L)));
  EXPECT_EQ(RoundToCents(-0.004L), 0);
  EXPECT_FALSE(std::signbit(RoundToCents(-0.004L)));
}

TEST(Extended, ErrorsRaisedWhereTheyArise) {
  struct Case {
    const char* name;
    Extended (*op)();
    const char* message;
  };
  const Case cases[] = {
      {"1/0", [] { return Div(1, 0); }, "Floating point division by zero"},
      {"0/0", [] { return Div(0, 0); }, "Invalid floating point operation"},
      {"0*inf", [] { return Mul(0, kInf); }, "Invalid floating point operation"},
      {"inf-inf", [] { return Sub(kInf, kInf); }, "Invalid floating point operation"},
      {"max*2", [] { return Mul(std::numeric_limits<Extended>::max(), 2); }, "Floating point overflow"},
      {"single store", [] { return static_cast<Extended>(ToSingle(3.5e38L)); }, "Floating point overflow"},
      {"double store", [] { return static_cast<Extended>(ToDouble(-1.8e308L)); }, "Floating point overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.op();
      FAIL() << "no error";
    } catch (const FloatError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Infinities pass through stores and divisions by zero without error, and
  // underflow is silent.
  EXPECT_EQ(ToSingle(kInf), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Div(kInf, 0), kInf);
  EXPECT_EQ(ToSingle(1e-50L), 0.0f);
}

}  // namespace
}  // namespace hipoteca
