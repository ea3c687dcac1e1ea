// SPDX-License-Identifier: GPL-3.0-or-later
// 113-bit binary floating point (IEEE quadruple, GCC's __float128), used
// where a decimal power beyond 10^27 is not exact in extended: the wider
// intermediate keeps the one rounding to extended careful.
#pragma once

#include "calc/extended.h"

namespace hipoteca {

__extension__ typedef __float128 Quad;

// x * 10^n, for -5120 < n < 5120, in quadruple precision. The result may be
// infinite (beyond the range) or zero (below it).
Quad QuadScaleByPowerOfTen(Quad x, int n);

inline Extended ToExtended(Quad q) { return static_cast<Extended>(q); }

}  // namespace hipoteca
