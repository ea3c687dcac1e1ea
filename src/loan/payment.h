// SPDX-License-Identifier: GPL-3.0-or-later
// The level monthly payment (cuota) of a loan, rounded to a cent exactly.
//
//   MonthlyPayment(P, n, rate) = P·i / (1 − (1 + i)^−n) with i = rate / 1200,
//   or P / n at 0 %, rounded half away from zero to a whole cent.
//
//   MonthlyPayment(15000000, 360, 45000) -> 76003    (150,000 € at 4.5 %, 30 years)
//   MonthlyPayment(20201, 1, 0)          -> 20201
//   MonthlyPayment(3, 2, 0)              -> 2        (1.5 cents, a tie, rounds up)
//
// The power has no exact binary value, so it is bracketed: the quotient is
// computed twice in 128-bit binary floating point (GNU MPFR), once with
// every step rounded down and once up. When both ends round to the same
// cent that cent is the answer; otherwise (a tie or a near tie) the quotient
// is formed exactly as a fraction of big integers (GMP) and rounded there.
#pragma once

#include "loan/money.h"

namespace hipoteca::loan {

// Preconditions: balance >= 0, months >= 1, rate >= 0.
Cents MonthlyPayment(Cents balance, int months, Rate rate);

// The same quotient decided only by exact big-integer arithmetic: the
// reference MonthlyPayment is tested against, and its fallback.
Cents MonthlyPaymentExact(Cents balance, int months, Rate rate);

}  // namespace hipoteca::loan
