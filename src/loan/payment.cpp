// SPDX-License-Identifier: GPL-3.0-or-later
#include "loan/payment.h"

#include <gmp.h>
#include <mpfr.h>

#include <cassert>

namespace hipoteca::loan {

namespace {

// i = rate / kMonthlyDenominator.
constexpr long kMonthlyDenominator = 1200 * kRateUnitsPerPercent;

// P·rate fits in 128 bits and in the mantissa of kPrecision bits, exactly.
constexpr mpfr_prec_t kPrecision = 128;

void SetWide(mpz_t z, Wide value) {
  // Two 64-bit halves; the values here are never negative.
  assert(value >= 0);
  const auto high = static_cast<unsigned long>(static_cast<unsigned __int128>(value) >> 64);
  const auto low = static_cast<unsigned long>(static_cast<unsigned __int128>(value) & ~0UL);
  mpz_set_ui(z, high);
  mpz_mul_2exp(z, z, 64);
  mpz_add_ui(z, z, low);
}

// The working numbers of the bracket, kept for the life of the thread so a
// schedule of 1,200 revisions does not allocate 1,200 times.
struct Bracket {
  mpfr_t numerator, base, power, denominator, quotient;
  mpz_t product, whole;
  Bracket() {
    mpfr_inits2(kPrecision, numerator, base, power, denominator, quotient, static_cast<mpfr_ptr>(nullptr));
    mpz_inits(product, whole, static_cast<mpz_ptr>(nullptr));
  }
  ~Bracket() {
    mpfr_clears(numerator, base, power, denominator, quotient, static_cast<mpfr_ptr>(nullptr));
    mpz_clears(product, whole, static_cast<mpz_ptr>(nullptr));
  }
  Bracket(const Bracket&) = delete;
  Bracket& operator=(const Bracket&) = delete;

  // The quotient with every step rounded toward `direction` (MPFR_RNDD gives
  // a value at or below the true one, MPFR_RNDU at or above), then rounded
  // half away from zero to a whole cent.
  // `product` holds P·rate.
  long RoundedCents(unsigned long months, long rate, mpfr_rnd_t direction) {
    const mpfr_rnd_t opposite = direction == MPFR_RNDD ? MPFR_RNDU : MPFR_RNDD;
    // P·i, toward `direction`.
    mpfr_set_z(numerator, product, direction);
    mpfr_div_ui(numerator, numerator, kMonthlyDenominator, direction);
    // (1 + i)^−n = (D / (D + rate))^n toward `direction`, so that
    // 1 − (1 + i)^−n goes the opposite way and the quotient `direction`.
    mpfr_set_ui(base, kMonthlyDenominator, direction);
    mpfr_div_ui(base, base, static_cast<unsigned long>(kMonthlyDenominator + rate), direction);
    mpfr_pow_ui(power, base, months, direction);
    mpfr_ui_sub(denominator, 1, power, opposite);
    mpfr_div(quotient, numerator, denominator, direction);
    // Half away from zero for a positive quotient: floor(q + 1/2).
    mpfr_add_d(quotient, quotient, 0.5, direction);
    mpfr_get_z(whole, quotient, MPFR_RNDD);
    return mpz_get_si(whole);
  }
};

}  // namespace

Cents MonthlyPaymentExact(Cents balance, int months, Rate rate) {
  assert(balance >= 0 && months >= 1 && rate >= 0);
  if (rate == 0) return static_cast<Cents>(RoundHalfAwayFromZero(balance, months));
  // P·rate·(D + rate)^n / (D·((D + rate)^n − D^n)).
  mpz_t grown, kept, numerator, denominator;
  mpz_inits(grown, kept, numerator, denominator, static_cast<mpz_ptr>(nullptr));
  mpz_ui_pow_ui(grown, static_cast<unsigned long>(kMonthlyDenominator + rate), static_cast<unsigned long>(months));
  mpz_ui_pow_ui(kept, kMonthlyDenominator, static_cast<unsigned long>(months));
  SetWide(numerator, Wide{balance} * rate);
  mpz_mul(numerator, numerator, grown);
  mpz_sub(denominator, grown, kept);
  mpz_mul_ui(denominator, denominator, kMonthlyDenominator);
  // floor((2·num + den) / (2·den)).
  mpz_mul_2exp(numerator, numerator, 1);
  mpz_add(numerator, numerator, denominator);
  mpz_mul_2exp(denominator, denominator, 1);
  mpz_fdiv_q(numerator, numerator, denominator);
  const Cents cents = mpz_get_si(numerator);
  mpz_clears(grown, kept, numerator, denominator, static_cast<mpz_ptr>(nullptr));
  return cents;
}

Cents MonthlyPayment(Cents balance, int months, Rate rate) {
  assert(balance >= 0 && months >= 1 && rate >= 0);
  if (rate == 0 || balance == 0) return static_cast<Cents>(RoundHalfAwayFromZero(balance, months));
  thread_local Bracket bracket;
  SetWide(bracket.product, Wide{balance} * rate);
  const long low = bracket.RoundedCents(static_cast<unsigned long>(months), rate, MPFR_RNDD);
  const long high = bracket.RoundedCents(static_cast<unsigned long>(months), rate, MPFR_RNDU);
  if (low == high) return low;
  return MonthlyPaymentExact(balance, months, rate);
}

}  // namespace hipoteca::loan
