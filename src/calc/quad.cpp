// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/quad.h"

#include <array>
#include <cstdlib>

namespace hipoteca {

namespace {

constexpr int kMaxPower = 4930;  // 10^4930 is still finite in quadruple

// 10^n for 0 <= n <= kMaxPower; exact up to 10^48, then within a few units
// of the 113th bit, far below the 64 bits that reach the extended result.
const std::array<Quad, kMaxPower + 1>& Powers() {
  static const auto* const powers = [] {
    auto* table = new std::array<Quad, kMaxPower + 1>;
    Quad p = 1;
    for (auto& power : *table) {
      power = p;
      p *= 10;
    }
    return table;
  }();
  return *powers;
}

}  // namespace

Quad QuadScaleByPowerOfTen(Quad x, int n) {
  const auto& powers = Powers();
  int remaining = std::abs(n);
  // Powers beyond the table are taken in two steps; the quotient or product
  // of the first step is still far inside the quadruple range.
  while (remaining > 0) {
    const int step = remaining > kMaxPower ? kMaxPower : remaining;
    x = n > 0 ? x * powers[static_cast<std::size_t>(step)] : x / powers[static_cast<std::size_t>(step)];
    remaining -= step;
  }
  return x;
}

}  // namespace hipoteca
