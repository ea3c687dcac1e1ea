// SPDX-License-Identifier: GPL-3.0-or-later
// The growth factor of the payment table: (1 + c) to the power n, built by
// repeated multiplication with the factor rounded to single after every step,
// as the table requires. 1 + c is formed in extended and is not rounded to
// single before each product.
//
//   g = 1 + c                     (rounded to single)
//   n - 1 times: g = (1 + c) * g  (product in extended, rounded to single)
//
// A step that leaves single's range raises FloatError (overflow); a factor
// that shrinks below it becomes subnormal or zero silently.
#pragma once

#include <cstdint>

namespace hipoteca {

// The factor, bit for bit what GrowthFactorStepped gives and raising the same
// error, but in a few thousand steps at most whatever the term.
float GrowthFactor(float c, std::int64_t n);

// Every step taken one by one: the reference for the tests and benchmarks.
float GrowthFactorStepped(float c, std::int64_t n);

}  // namespace hipoteca
