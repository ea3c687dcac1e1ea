// SPDX-License-Identifier: GPL-3.0-or-later
#include "loan/tae.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace hipoteca::loan {

namespace {

// The half-way points k ± 1/2 hundredths of a percent are X = h / 20000
// with h = 2k ± 1, so 1 + X = (20000 + h) / 20000.
constexpr unsigned long kHalfPointDenominator = 20000;

// The flows as one amount per month, 0 … last.
struct MonthlyAmounts {
  std::vector<Cents> amount;  // index: month
  bool whole_years_only = true;
};

MonthlyAmounts Gather(const CashFlows& flows) {
  MonthlyAmounts gathered;
  int last = 0;
  for (const CashFlow& flow : flows) last = std::max(last, flow.month);
  gathered.amount.assign(static_cast<std::size_t>(last) + 1, 0);
  for (const CashFlow& flow : flows) {
    assert(flow.month >= 0 && flow.amount >= 0);
    gathered.amount[static_cast<std::size_t>(flow.month)] += flow.amount;
    if (flow.amount != 0 && flow.month % 12 != 0) gathered.whole_years_only = false;
  }
  return gathered;
}

// f(y) = Σ F_t e^(−t·y) − capital and its derivative, y = ln(1 + X) / 12.
// f falls and is convex in y.
struct Equation {
  const std::vector<Cents>& amount;
  double capital;

  double Value(double y, double* slope) const {
    const double v = std::exp(-y);
    double sum = 0, weighted = 0;
    for (std::size_t t = amount.size(); t-- > 0;) {
      sum = sum * v + static_cast<double>(amount[t]);
      weighted = weighted * v + static_cast<double>(t) * static_cast<double>(amount[t]);
    }
    if (slope) *slope = -weighted;
    return sum - capital;
  }
};

// Where the root lies, in double precision: Newton's step from the left
// (where f >= 0), which cannot overshoot a convex falling function, with
// bisection when it crawls. Empty when double precision cannot say (the
// TAE of a loan whose costs eat nearly all the capital can pass 10^100 %).
std::optional<double> EstimateRate(const MonthlyAmounts& flows, Cents capital) {
  const Equation f{flows.amount, static_cast<double>(capital)};
  double low = 0;
  for (int k = 0; f.Value(low, nullptr) < 0; ++k) {
    if (k == 40) return std::nullopt;
    low = -std::ldexp(1e-4, k);
  }
  double high = std::max(low, 0.0) + 1e-3;
  for (int k = 0; !(f.Value(high, nullptr) < 0); ++k) {
    if (k == 40) return std::nullopt;
    high = std::max(low, 0.0) + std::ldexp(1e-3, k + 1);
  }
  for (int k = 0; k < 200 && high - low > 1e-15 * std::max(1.0, std::fabs(low)); ++k) {
    double slope = 0;
    const double value = f.Value(low, &slope);
    double next = low - value / slope;
    if (!std::isfinite(next) || next <= low || next >= high || next - low < (high - low) / 64) {
      next = low + (high - low) / 2;
    }
    if (f.Value(next, nullptr) >= 0) {
      if (next == low) break;
      low = next;
    } else {
      high = next;
    }
  }
  const double rate = std::expm1(12 * low);
  if (!std::isfinite(rate)) return std::nullopt;
  return rate;
}

// The sign of f at the half-way point 1 + X = a / 20000 (a > 0).
class HalfPointSign {
 public:
  HalfPointSign(const MonthlyAmounts& flows, Cents capital) : flows_(flows), capital_(capital) {}

  int operator()(const mpz_t a) const {
    return flows_.whole_years_only ? ExactSign(a) : IntervalSign(a);
  }

 private:
  // With flows F_j at whole years j = 0 … J only, f · a^J · 20000^... is the
  // integer Σ F_j 20000^j a^(J−j) − capital · a^J, of the same sign.
  int ExactSign(const mpz_t a) const {
    mpz_t sum, scale, term;
    mpz_inits(sum, scale, term, static_cast<mpz_ptr>(nullptr));
    const std::size_t years = (flows_.amount.size() - 1) / 12;
    mpz_set_si(sum, flows_.amount[0] - capital_);
    mpz_set_ui(scale, 1);
    for (std::size_t j = 1; j <= years; ++j) {
      mpz_mul(sum, sum, a);
      mpz_mul_ui(scale, scale, kHalfPointDenominator);
      mpz_mul_si(term, scale, flows_.amount[12 * j]);
      mpz_add(sum, sum, term);
    }
    const int sign = mpz_sgn(sum);
    mpz_clears(sum, scale, term, static_cast<mpz_ptr>(nullptr));
    return sign;
  }

  // f between a lower and an upper bound, computed with every step rounded
  // down and up; the precision doubles until both bounds share a sign.
  int IntervalSign(const mpz_t a) const {
    mpfr_prec_t precision = std::max<mpfr_prec_t>(128, static_cast<mpfr_prec_t>(mpz_sizeinbase(a, 2)) + 96);
    for (;;) {
      const int low = BoundSign(a, precision, MPFR_RNDD);
      if (low > 0) return 1;
      const int high = BoundSign(a, precision, MPFR_RNDU);
      if (high < 0) return -1;
      // Never 0 here (see the header), so more precision settles it.
      precision *= 2;
    }
  }

  // The sign of a bound of f: with every step rounded toward `direction`,
  // Σ F_t v^t − capital with v = (20000 / a)^(1/12) lies on that side of f,
  // since every term grows with v and every F_t >= 0.
  int BoundSign(const mpz_t a, mpfr_prec_t precision, mpfr_rnd_t direction) const {
    const mpfr_rnd_t opposite = direction == MPFR_RNDD ? MPFR_RNDU : MPFR_RNDD;
    mpfr_t v, sum;
    mpfr_inits2(precision, v, sum, static_cast<mpfr_ptr>(nullptr));
    // v = (20000 / a)^(1/12): a toward the opposite side, then toward `direction`.
    mpfr_set_z(v, a, opposite);
    mpfr_ui_div(v, kHalfPointDenominator, v, direction);
    mpfr_rootn_ui(v, v, 12, direction);
    mpfr_set_si(sum, 0, direction);
    for (std::size_t t = flows_.amount.size(); t-- > 0;) {
      mpfr_mul(sum, sum, v, direction);
      mpfr_add_si(sum, sum, flows_.amount[t], direction);
    }
    mpfr_sub_si(sum, sum, capital_, direction);
    const int sign = mpfr_sgn(sum);
    mpfr_clears(v, sum, static_cast<mpfr_ptr>(nullptr));
    return sign;
  }

  const MonthlyAmounts& flows_;
  Cents capital_;
};

}  // namespace

std::string AnnualPercentageRate(Cents capital, const CashFlows& flows) {
  assert(capital > 0);
  const MonthlyAmounts gathered = Gather(flows);
  assert(gathered.amount[0] < capital && gathered.amount.size() > 1);
  const HalfPointSign sign(gathered, capital);

  // The shown value is k hundredths of a percent, k the smallest whole number
  // whose upper half-way point (2k + 1) / 20000 lies above the root, that is
  // where f < 0 (f falls as X grows).
  mpz_t k, a, step;
  mpz_inits(k, a, step, static_cast<mpz_ptr>(nullptr));
  const auto root_below_upper_half = [&](const mpz_t candidate) {
    // a = 20000 + 2·candidate + 1.
    mpz_mul_2exp(a, candidate, 1);
    mpz_add_ui(a, a, kHalfPointDenominator + 1);
    if (mpz_sgn(a) <= 0) return false;  // X <= −1: never the root's side
    return sign(a) < 0;
  };

  if (const std::optional<double> estimate = EstimateRate(gathered, capital);
      estimate && std::fabs(*estimate) < 1e11) {
    mpz_set_d(k, std::floor(*estimate * 10000 + 0.5));
  } else {
    mpz_set_ui(k, 0);
  }
  // Gallop from the estimate to a bracket [below, above) with the answer in
  // (below, above], then halve it.
  mpz_t below, above;
  mpz_inits(below, above, static_cast<mpz_ptr>(nullptr));
  mpz_set_ui(step, 1);
  if (root_below_upper_half(k)) {
    mpz_set(above, k);
    for (;;) {
      mpz_sub(below, above, step);
      if (!root_below_upper_half(below)) break;
      mpz_set(above, below);
      mpz_mul_2exp(step, step, 1);
    }
  } else {
    mpz_set(below, k);
    for (;;) {
      mpz_add(above, below, step);
      if (root_below_upper_half(above)) break;
      mpz_set(below, above);
      mpz_mul_2exp(step, step, 1);
    }
  }
  for (;;) {
    mpz_sub(step, above, below);
    if (mpz_cmp_ui(step, 1) <= 0) break;
    mpz_add(k, below, above);
    mpz_fdiv_q_2exp(k, k, 1);
    if (root_below_upper_half(k)) {
      mpz_set(above, k);
    } else {
      mpz_set(below, k);
    }
  }

  // `above` hundredths of a percent as "d.dd".
  const bool negative = mpz_sgn(above) < 0;
  mpz_abs(above, above);
  std::vector<char> buffer(mpz_sizeinbase(above, 10) + 2);
  mpz_get_str(buffer.data(), 10, above);
  const std::string digits = std::string(3 - std::min<std::size_t>(3, std::strlen(buffer.data())), '0') + buffer.data();
  std::string text = negative ? "-" : "";
  text.append(digits, 0, digits.size() - 2);
  text += '.';
  text.append(digits, digits.size() - 2, 2);
  mpz_clears(k, a, step, below, above, static_cast<mpz_ptr>(nullptr));
  return text;
}

}  // namespace hipoteca::loan
