// SPDX-License-Identifier: GPL-3.0-or-later
// The fast-forwarded growth factor against every step taken one by one.
#include "calc/growth_factor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "calc/extended.h"

namespace hipoteca {
namespace {

// What a call gives: the factor's bits, or the error it raises.
struct Outcome {
  std::optional<std::uint32_t> bits;
  std::optional<FloatFault> fault;
  bool operator==(const Outcome&) const = default;
};

template <typename F>
Outcome Run(F&& f) {
  try {
    return {std::bit_cast<std::uint32_t>(f()), std::nullopt};
  } catch (const FloatError& e) {
    return {std::nullopt, e.fault()};
  }
}

// Every factor g_1, g_2, ... of plain stepping, up to `cap` of them; stops
// early at an overflow (error_at is then the first n that raises it) or once
// the magnitude comes back unchanged (fixed_at is then that n).
struct Trajectory {
  std::vector<float> g;  // g[i] is the factor for n = i + 1
  std::int64_t error_at = 0;
  std::int64_t fixed_at = 0;
};

Trajectory Walk(float c, std::int64_t cap) {
  Trajectory t;
  float g = ToSingle(Add(1, c));
  t.g.push_back(g);
  while (static_cast<std::int64_t>(t.g.size()) < cap) {
    float next;
    try {
      next = ToSingle(Mul(Add(1, c), g));
    } catch (const FloatError&) {
      t.error_at = static_cast<std::int64_t>(t.g.size()) + 1;
      break;
    }
    t.g.push_back(next);
    if (std::fabs(next) == std::fabs(g)) {
      t.fixed_at = static_cast<std::int64_t>(t.g.size());
      break;
    }
    g = next;
  }
  return t;
}

std::uint32_t Magnitude(float x) { return std::bit_cast<std::uint32_t>(std::fabs(x)); }

// The terms worth checking along a trajectory: the first few, each side of
// every place where the step's increment in units in the last place changes
// (a run's end, a binade crossing, the fixed point), around the error and
// beyond the end, plus random ones.
std::vector<std::int64_t> TermsToCheck(const Trajectory& t, std::mt19937_64& rng) {
  std::vector<std::int64_t> terms = {-3, 0, 1, 2, 3, 8, 9, 17};
  const auto size = static_cast<std::int64_t>(t.g.size());
  std::vector<std::int64_t> changes;
  std::int64_t last_step = 0;
  for (std::int64_t i = 1; i < size; ++i) {
    const std::int64_t step = static_cast<std::int64_t>(Magnitude(t.g[i])) - Magnitude(t.g[i - 1]);
    if (step != last_step) changes.push_back(i + 1);
    last_step = step;
  }
  // The first changes, then a sample spread over the rest.
  const std::size_t stride = std::max<std::size_t>(1, changes.size() / 20);
  for (std::size_t j = 0; j < changes.size(); j += j < 20 ? 1 : stride)
    for (std::int64_t d = -2; d <= 2; ++d) terms.push_back(changes[j] + d);
  for (std::int64_t d = -2; d <= 2; ++d) terms.push_back(size + d);
  std::uniform_int_distribution<std::int64_t> any(1, size);
  for (int i = 0; i < 15; ++i) terms.push_back(any(rng));
  if (t.error_at != 0 || t.fixed_at != 0) {
    // Far past the end: the error stays, or only the sign moves.
    for (std::int64_t far : {std::int64_t{1} << 33, (std::int64_t{1} << 33) + 1, std::int64_t{25769803764}})
      terms.push_back(far);
  }
  return terms;
}

Outcome Expected(const Trajectory& t, float c, std::int64_t n) {
  const auto size = static_cast<std::int64_t>(t.g.size());
  if (n <= size) return {std::bit_cast<std::uint32_t>(t.g[static_cast<std::size_t>(std::max<std::int64_t>(n, 1) - 1)]),
                         std::nullopt};
  if (t.error_at != 0) return {std::nullopt, FloatFault::kOverflow};
  // Past a fixed point only the sign alternates, with 1 + c negative.
  float g = t.g.back();
  if (Add(1, c) < 0 && (n - size) % 2 != 0) g = -g;
  return {std::bit_cast<std::uint32_t>(g), std::nullopt};
}

void CheckAgainstSteps(float c, std::int64_t cap, std::mt19937_64& rng) {
  SCOPED_TRACE(::testing::Message() << "c = " << std::hexfloat << c);
  const Trajectory t = Walk(c, cap);
  for (std::int64_t n : TermsToCheck(t, rng)) {
    if (n > static_cast<std::int64_t>(t.g.size()) && t.error_at == 0 && t.fixed_at == 0) continue;
    SCOPED_TRACE(::testing::Message() << "n = " << n);
    ASSERT_EQ(Run([&] { return GrowthFactor(c, n); }), Expected(t, c, n));
  }
}

constexpr std::int64_t kCap = 300'000;

float Pow2(int e) { return std::ldexp(1.0f, e); }

TEST(GrowthFactor, MatchesPlainSteppingAtThresholds) {
  std::mt19937_64 rng(7);
  std::vector<float> rates = {
      // 1 + c rounds to 1 (the fixed point at once), or just above and
      // below it, where each step moves one unit in the last place.
      Pow2(-24), std::nextafter(Pow2(-24), 1.0f), Pow2(-25), std::nextafter(Pow2(-25), 1.0f), Pow2(-23),
      3 * Pow2(-24), 3 * Pow2(-25), 5 * Pow2(-26), 1.5f / (8388608.0f + 100000.0f), 2.5f / (8388608.0f + 250000.0f),
      // Increments of a few and of many units, runs of every length.
      7e-7f, 3e-6f, 1e-5f, 4e-5f, 1e-4f, 3.4e-4f, 1e-3f, 1.0f / 4800, 4.1666669e-3f, 0.05f, 0.5f,
      // Growth beyond single's range, and shrinking into the subnormals
      // down to a fixed point or to zero.
      2.0f, 1e3f, 3e38f, -0.5f, -0.9f, -0.999f, -1.0f, std::nextafter(-1.0f, 0.0f), -1.0f - Pow2(-23),
      // 1 + c negative: the sign alternates, shrinking, steady and growing.
      -1.5f, -2.0f + Pow2(-22), -2.0f, -2.0f - Pow2(-22), -2.1f, -3.0f, -1e30f,
      // Infinite rates keep an infinite factor.
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
  };
  // Random rates, log-spaced over the range where runs are long.
  std::uniform_real_distribution<double> exponent(-26, -6);
  for (int i = 0; i < 12; ++i) rates.push_back(static_cast<float>(std::exp2(exponent(rng))));
  const std::size_t positives = rates.size();
  for (std::size_t i = 0; i < positives; ++i)
    if (rates[i] > 0 && rates[i] < 1) rates.push_back(-rates[i]);

  for (float c : rates) CheckAgainstSteps(c, kCap, rng);
}

// A rate whose factor creeps up one unit in the last place per step for
// billions of steps answers at once and overflows, as the steps would.
TEST(GrowthFactor, LongTermsEndAsTheStepsWould) {
  const float c = ToSingle(Mul(0.0001L, kOneTwelveHundredth));
  EXPECT_THROW(GrowthFactor(c, std::int64_t{2147483647} * 12), FloatError);
  // The same creep downwards ends on a subnormal fixed point.
  const float g = GrowthFactor(-c, std::int64_t{2147483647} * 12);
  EXPECT_GT(g, 0);
  EXPECT_LT(g, std::numeric_limits<float>::min());
  EXPECT_EQ(g, GrowthFactor(-c, std::int64_t{2147483647} * 12 - 1));
}

}  // namespace
}  // namespace hipoteca
