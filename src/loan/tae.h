// SPDX-License-Identifier: GPL-3.0-or-later
// The TAE (tasa anual equivalente): the annual rate X at which what the
// borrower pays is worth the capital received, with a year of 12 equal
// months, as the EU and Spanish rules on consumer credit define it:
//
//   capital = Σ flow_t · (1 + X)^−(t/12)
//
// shown in percent rounded half up to two decimals, the rounding decided
// exactly. A double-precision Newton step finds where the root lies; then
// the sign of the equation is taken at the two half-way points around the
// shown value (k ± 1/2 hundredths of a percent):
//  * exactly, in big integers (GMP), when every flow falls on a whole year,
//    because the equation is then a polynomial in 1 / (1 + X);
//  * otherwise as an interval (GNU MPFR, every step rounded down for one
//    end and up for the other), refined until its sign is certain. That
//    always ends: with a flow off the whole years the equation cannot be
//    0 at a half-way point, since 1 + X = a / 20000 with a odd is neither
//    a square nor a cube, so its twelfth root has degree 12 over the
//    rationals and the month terms cannot cancel.
//
//   AnnualPercentageRate(20201, {{0, 201}, {12, 20201}}) -> "1.01"
//       (202.01 € lent for a year with 2.01 € of costs: exactly 1.005 %)
//   AnnualPercentageRate(100000, {{12, 100000}})          -> "0.00"
#pragma once

#include <string>

#include "loan/cash_flows.h"

namespace hipoteca::loan {

// Preconditions: capital > 0; every amount >= 0; what falls at month 0 sums
// to less than the capital, and something falls after it. The flows may
// come in any order and several may share a month. Returns the percent
// with two decimals and "." ("4.59", "0.00", "161.30").
std::string AnnualPercentageRate(Cents capital, const CashFlows& flows);

}  // namespace hipoteca::loan
