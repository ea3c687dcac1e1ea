// SPDX-License-Identifier: GPL-3.0-or-later
// The figures depend on the x87 unit computing in 64-bit precision with
// rounding to nearest; a build or library that changes either breaks them.
#include <fpu_control.h>
#include <gtest/gtest.h>

#include <limits>

TEST(Platform, X87ControlWordIsExtendedPrecisionRoundToNearest) {
  fpu_control_t cw;
  _FPU_GETCW(cw);
  EXPECT_EQ(cw & 0x300, _FPU_EXTENDED);
  EXPECT_EQ(cw & 0xC00, _FPU_RC_NEAREST);
  EXPECT_EQ(std::numeric_limits<long double>::digits, 64);
}

TEST(Platform, ExtendedIntermediatesAreNotDoubles) {
  // 1 + 2^-60 is exact in extended and would round to 1 in double.
  volatile long double tiny = 0x1p-60L;
  EXPECT_NE(1.0L + tiny, 1.0L);
}
