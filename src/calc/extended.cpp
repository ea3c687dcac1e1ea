// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/extended.h"

#include <array>

#include "calc/quad.h"

namespace hipoteca {

namespace {

// Maps each fault to the text what() returns. kOverflow breaks out of the switch and shares the
// trailing return, so any value outside the three cases also reads as overflow.
const char* FaultMessage(FloatFault fault) {
  switch (fault) {
    case FloatFault::kInvalid:
      return "Invalid floating point operation";
    case FloatFault::kDivideByZero:
      return "Floating point division by zero";
    case FloatFault::kOverflow:
      break;
  }
  return "Floating point overflow";
}

// Builds 10^0 through 10^27 at compile time by multiplying by 10. Each product is exact because
// 5^27 still fits in the 64-bit significand.
constexpr std::array<Extended, 28> MakeExactPowers() {
  std::array<Extended, 28> powers{};
  Extended p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}
constexpr std::array<Extended, 28> kExactPowers = MakeExactPowers();

}  // namespace

FloatError::FloatError(FloatFault fault) : std::runtime_error(FaultMessage(fault)), fault_(fault) {}

void RaiseFloatError(FloatFault fault) { throw FloatError(fault); }

// at() throws std::out_of_range for n outside 0 to 27 instead of reading past the table.
Extended ExactPowerOfTen(int n) { return kExactPowers.at(static_cast<std::size_t>(n)); }

Extended DivideByPowerOfTen(Extended v, int n) {
  // Up to 10^27 the divisor is exact, so this is one correctly rounded division. Larger n goes
  // through the 113-bit quad scaling.
  if (n <= 27) return v / kExactPowers[static_cast<std::size_t>(n)];
  return ToExtended(QuadScaleByPowerOfTen(v, -n));
}

}  // namespace hipoteca
