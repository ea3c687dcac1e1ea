// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's real arithmetic: x87 extended values, stores into single
// and double, and the three floating-point errors.
//
// Every intermediate result is a long double (the 80-bit extended format,
// 64-bit significand, round to nearest, ties to even). A value becomes float
// or double only where a table stores it as one, through ToSingle/ToDouble.
// Each operation here checks its operands and result, so that an invalid
// operation, a division by zero or an overflow raises FloatError at exactly
// the step where it arises; underflow and inexact results raise nothing.
//
//   Div(1, 0)          -> throws "Floating point division by zero"
//   Mul(0, +Inf)       -> throws "Invalid floating point operation"
//   ToSingle(1e39L)    -> throws "Floating point overflow"
//   ToSingle(+Inf)     -> +Inf (an infinity stored stays infinite)
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace hipoteca {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the x87 80-bit extended format");

enum class FloatFault { kInvalid, kDivideByZero, kOverflow };

// A floating-point error; what() is the exact text the user reads.
class FloatError : public std::runtime_error {
 public:
  explicit FloatError(FloatFault fault);
  FloatFault fault() const { return fault_; }

 private:
  FloatFault fault_;
};

[[noreturn]] void RaiseFloatError(FloatFault fault);

// Checked operations, each rounded to extended.
inline Extended CheckResult(Extended r, Extended a, Extended b) {
  if (std::isnan(r)) RaiseFloatError(FloatFault::kInvalid);
  if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) RaiseFloatError(FloatFault::kOverflow);
  return r;
}
inline Extended Add(Extended a, Extended b) { return CheckResult(a + b, a, b); }
inline Extended Sub(Extended a, Extended b) { return CheckResult(a - b, a, b); }
inline Extended Mul(Extended a, Extended b) { return CheckResult(a * b, a, b); }
inline Extended Div(Extended a, Extended b) {
  if (b == 0) {
    // A finite nonzero dividend is a division by zero; 0/0 is invalid; an
    // infinite dividend gives an infinity without error.
    if (a == 0 || std::isnan(a)) RaiseFloatError(FloatFault::kInvalid);
    if (std::isfinite(a)) RaiseFloatError(FloatFault::kDivideByZero);
  }
  return CheckResult(a / b, a, b);
}

// Stores: a finite value beyond the format's range is an overflow; values
// below the normal range become subnormal or zero silently.
inline float ToSingle(Extended x) {
  const float f = static_cast<float>(x);
  if (std::isinf(f) && std::isfinite(x)) RaiseFloatError(FloatFault::kOverflow);
  return f;
}
inline double ToDouble(Extended x) {
  const double d = static_cast<double>(x);
  if (std::isinf(d) && std::isfinite(x)) RaiseFloatError(FloatFault::kOverflow);
  return d;
}

// Constants of the tables, each the extended value nearest to its decimal.
inline constexpr Extended kOneTwelveHundredth = 1.0L / 1200.0L;  // k
inline constexpr Extended kCentRounding = 0.005000001L;          // h
inline constexpr Extended kOneHundredth = 0.01L;                 // c01

// 10^n for 0 <= n <= 27, all exact in extended.
Extended ExactPowerOfTen(int n);

// v / 10^n and v * 10^n for 0 <= n <= 5120, rounded once to extended: exact
// powers for n <= 27 (a single correctly rounded operation), a 113-bit
// quotient or product rounded to extended beyond that. The result may be an
// infinity or zero; callers check the range.
Extended DivideByPowerOfTen(Extended v, int n);

}  // namespace hipoteca
