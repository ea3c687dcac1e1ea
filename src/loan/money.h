// SPDX-License-Identifier: GPL-3.0-or-later
// Exact money and rates for the loan simulator: whole cents and rates in
// ten-thousandths of a percent, in 64-bit integers, and the one rounding
// every figure of a loan goes through.
//
// Binary floating point never holds a figure here: a month's interest of
// 311,020.00 € at 5.1 % is exactly 1,321.835 €, and only exact arithmetic
// can tell that it rounds up to 1,321.84.
//
//   RoundHalfAwayFromZero(5, 2)    -> 3        RoundHalfAwayFromZero(-5, 2) -> -3
//   RoundHalfAwayFromZero(7, 3)    -> 2        RoundHalfAwayFromZero(0, 9)  -> 0
//   MonthlyInterest(31102000, 51000)          -> 132184   (1,321.835 € rounded up)
//   PercentOf(15000000, 10000)                -> 150000   (1 % of 150,000.00 €)
//   DecimalText(-12345, 2) -> "-123.45"       DecimalText(45000, 4, 1) -> "4.5"
#pragma once

#include <cstdint>
#include <string>

namespace hipoteca::loan {

// Money in whole cents: 150,000.00 € is 15000000.
using Cents = std::int64_t;

// A rate in percent per year, in ten-thousandths of a percent: 3.25 % is
// 32500. Every rate a user can type has at most four decimals.
using Rate = std::int64_t;
inline constexpr Rate kRateUnitsPerPercent = 10000;

// The nearest whole number to numerator / denominator, halves away from
// zero, decided exactly. The denominator is positive.
__extension__ typedef __int128 Wide;
Wide RoundHalfAwayFromZero(Wide numerator, Wide denominator);

// A month's interest on `balance` at the annual rate `rate` (i = rate / 1200),
// rounded to a cent.
Cents MonthlyInterest(Cents balance, Rate rate);

// `percent` (a Rate) of an amount, rounded to a cent: opening and early
// repayment fees.
Cents PercentOf(Cents amount, Rate percent);

// An exact decimal text of value / 10^scale with "." as separator, keeping
// at least `min_decimals` decimals and dropping further trailing zeros:
// the form JSON and CSV files hold.
std::string DecimalText(std::int64_t value, int scale, int min_decimals = -1);

// Money as "1234.56" and a rate as "3.25" ("4.5", "0"): the JSON forms.
inline std::string MoneyText(Cents cents) { return DecimalText(cents, 2); }
inline std::string RateText(Rate rate) { return DecimalText(rate, 4, 0); }

}  // namespace hipoteca::loan
