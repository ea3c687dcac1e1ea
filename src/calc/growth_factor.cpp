// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/growth_factor.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "calc/extended.h"

namespace hipoteca {

namespace {

// How the factor is fast-forwarded.
//
// Rounding is symmetric, so the magnitude follows |g| = |1 + c| * |g| on its
// own and the sign is that of (1 + c) to the power of the number of factors.
//
// Positive floats fall into ladders of equally spaced values: each binade
// from 2^-125 up, and the subnormals together with the lowest normal binade,
// all spaced 2^-149. Within a ladder a float's bits are base + N, with N its
// value in units of the spacing (below 2^24). A step from N, when its result
// stays on the ladder, gives
//
//   N' = N + round(Y(N)),  Y(N) = (a - 1) * N rounded to extended's grid,
//
// where a = |1 + c|: N is a whole multiple of extended's spacing there, so
// the extended product is N plus the rounded excess, and rounding that to
// single adds a whole number k of steps of the ladder. With k != 0 we have
// |a - 1| >= 2^-25 and a run N, N + k, N + 2k, ... moves Y strictly in one
// direction (each step changes (a - 1) * N by at least 2^-25, far more than
// the 2^-41 rounding of the extended grid). So if the first and the last
// step of such a run are seen to add exactly k, every step between has
// Y strictly between theirs, inside (k - 1/2, k + 1/2), and adds k as well.
//
// The loop therefore takes a real step, predicts from (a - 1) how long the
// increment can stay the same, takes the real step at the predicted end to
// confirm it, and jumps there; a prediction that is not confirmed is halved.
// Near the ends of a ladder, and where runs are short, it takes plain steps.
// The error of a step that leaves single's range is raised by a real step.

constexpr std::int64_t kLadderTop = std::int64_t{1} << 24;
constexpr std::int64_t kShortRun = 8;

std::uint32_t Bits(float x) { return std::bit_cast<std::uint32_t>(x); }
float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// The ladder of a positive float: its exponent field, with the subnormals
// (field 0) on the same ladder as field 1.
int Ladder(std::uint32_t bits) { return std::max(static_cast<int>(bits >> 23), 1); }

// How many more steps, starting at N, keep adding k (a prediction, to be
// confirmed), without leaving the ladder.
std::int64_t PredictRun(Extended excess, std::int64_t n_units, std::int64_t k, std::int64_t low) {
  // The increment stays k while (a - 1) * N stays within half a step of k:
  // below (k + 1/2) / (a - 1) when growing, above (k - 1/2) / (a - 1) when
  // shrinking. One unit of margin keeps the prediction on the safe side.
  const Extended limit = (k + 0.5L) / excess;
  const Extended span = k > 0 ? limit - n_units : n_units - limit;
  const std::int64_t magnitude = k > 0 ? k : -k;
  if (!(span > 1)) return 0;
  const Extended by_rate = std::floor((span - 1) / magnitude) + 1;
  // The last result must stay on the ladder, one unit inside its ends.
  const std::int64_t by_ladder = k > 0 ? (kLadderTop - 2 - n_units) / magnitude : (n_units - low) / magnitude;
  if (by_rate < static_cast<Extended>(by_ladder)) return static_cast<std::int64_t>(by_rate);
  return by_ladder;
}

}  // namespace

float GrowthFactor(float c, std::int64_t n) {
  const Extended one_plus_c = Add(1, c);
  const float first = ToSingle(one_plus_c);
  if (n <= 1) return first;

  const Extended a = std::fabs(one_plus_c);
  // a - 1 is exact where runs can be long (a between 1/2 and 2).
  const bool may_run = a > 0.5L && a < 2;
  const Extended excess = a - 1;
  float x = std::fabs(first);
  std::int64_t left = n - 1;
  std::int64_t quiet = 0;  // plain steps to take before predicting again
  while (left > 0) {
    const float next = ToSingle(Mul(a, x));
    --left;
    if (next == x) break;  // a fixed point: the other steps leave |g| as it is
    const std::uint32_t from = Bits(x);
    const std::uint32_t to = Bits(next);
    x = next;
    if (quiet > 0) {
      --quiet;
      continue;
    }
    if (!may_run || left < kShortRun || Ladder(from) != Ladder(to)) continue;

    const int ladder = Ladder(to);
    const std::uint32_t base = static_cast<std::uint32_t>(ladder - 1) << 23;
    const std::int64_t low = ladder == 1 ? 1 : kLadderTop / 2 + 1;
    const std::int64_t k = static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from);
    const std::int64_t n_units = to - base;
    std::int64_t run = std::min(PredictRun(excess, n_units, k, low), left);
    while (run >= kShortRun) {
      // Confirm the last step of the run, from N + (run - 1) k.
      const std::int64_t last = n_units + (run - 1) * k;
      const float at = FromBits(base + static_cast<std::uint32_t>(last));
      if (Bits(ToSingle(Mul(a, at))) == base + static_cast<std::uint32_t>(last + k)) break;
      run /= 2;
    }
    if (run >= kShortRun) {
      x = FromBits(base + static_cast<std::uint32_t>(n_units + run * k));
      left -= run;
    } else {
      quiet = kShortRun;
    }
  }
  // The sign of the product of n factors 1 + c.
  const bool negative = std::signbit(one_plus_c) && n % 2 != 0;
  return negative ? -x : x;
}

float GrowthFactorStepped(float c, std::int64_t n) {
  float g = ToSingle(Add(1, c));
  for (std::int64_t step = 1; step < n; ++step) g = ToSingle(Mul(Add(1, c), g));
  return g;
}

}  // namespace hipoteca
