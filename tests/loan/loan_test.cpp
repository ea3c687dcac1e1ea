// SPDX-License-Identifier: GPL-3.0-or-later
// The loan simulator's engine: the exact rounding, the payment, the TAE and
// the month rules. Expected figures come from hand reckoning or from the
// exact-fraction reckoning of reference_loan.py, never from this code.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "loan/loan_inputs.h"
#include "loan/payment.h"
#include "loan/simulation.h"
#include "loan/tae.h"

namespace hipoteca::loan {
namespace {

LoanInputs Read(const LoanTexts& texts) {
  auto read = ReadLoanInputs(texts);
  if (auto* error = std::get_if<LoanInputError>(&read)) ADD_FAILURE() << CommandLineText(*error);
  return std::get<LoanInputs>(read);
}

TEST(Money, HalvesRoundAwayFromZero) {
  EXPECT_EQ(RoundHalfAwayFromZero(5, 2), 3);
  EXPECT_EQ(RoundHalfAwayFromZero(-5, 2), -3);
  EXPECT_EQ(RoundHalfAwayFromZero(7, 3), 2);
  EXPECT_EQ(RoundHalfAwayFromZero(-7, 3), -2);
  // 311,020.00 € at 5.1 %: a month's interest of exactly 1,321.835 €.
  EXPECT_EQ(MonthlyInterest(31102000, 51000), 132184);
  // 1 % of 0.50 € is half a cent.
  EXPECT_EQ(PercentOf(50, 10000), 1);
}

// The bracketed payment must agree with the exact one everywhere, ties
// included: a tie is where the two ends of the bracket part.
TEST(MonthlyPayment, AgreesWithExactFractions) {
  struct Case {
    Cents balance;
    int months;
    Rate rate;
    Cents expected;
  } cases[] = {
      {15000000, 360, 45000, 76003},  // 150,000 € at 4.5 % over 30 years
      {3, 2, 0, 2},                   // 1.5 cents at 0 %
      {1, 3, 0, 0},
      {31102000, 1, 51000, 31102000 + 132184},  // one month: the balance and its tied interest
      {100000000000000, 1200, 1000000, 8333333333333},
      {1, 1200, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.balance << " " << c.months << " " << c.rate);
    EXPECT_EQ(MonthlyPayment(c.balance, c.months, c.rate), c.expected);
    EXPECT_EQ(MonthlyPaymentExact(c.balance, c.months, c.rate), c.expected);
  }
  std::mt19937_64 random(17);
  for (int k = 0; k < 3000; ++k) {
    const Cents balance = static_cast<Cents>(random() % (k % 2 ? 100000000000000ULL : 100000ULL)) + 1;
    const int months = static_cast<int>(random() % 1200) + 1;
    const Rate rate = static_cast<Rate>(random() % (k % 3 ? 150000 : 1000000));
    ASSERT_EQ(MonthlyPayment(balance, months, rate), MonthlyPaymentExact(balance, months, rate))
        << balance << " " << months << " " << rate;
  }
}

TEST(AnnualPercentageRate, RoundsExactTiesUp) {
  struct Case {
    const char* why;
    Cents capital;
    CashFlows flows;
    std::string expected;
  } cases[] = {
      {"202.01 € for a year with 2.01 € of costs is exactly 1.005 %", 20201, {{0, 201}, {12, 20201}}, "1.01"},
      {"just below that tie", 20201, {{0, 201}, {12, 20200}}, "1.00"},
      {"no interest and no costs", 100000, {{3, 50000}, {12, 50000}}, "0.00"},
      {"exactly 10 % over two whole years", 10000, {{12, 1000}, {24, 11000}}, "10.00"},
      {"one month at 1 %: (1.01)^12 − 1 = 12.6825… %", 10000, {{1, 10100}}, "12.68"},
      {"costs that leave one cent: X = 10^60 − 1, beyond any double's digits", 100000,
       {{0, 99999}, {1, 100000}}, std::string(60, '9') + "00.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(AnnualPercentageRate(c.capital, c.flows), c.expected);
  }
}

TEST(Simulate, WorkedExampleOfTheHeader) {
  const LoanResult out = Simulate(Read({.capital = "150000", .term_years = "30", .tin = "4,5"}));
  EXPECT_EQ(out.summary.first_payment, 76003);
  EXPECT_EQ(out.summary.payments, 360);
  EXPECT_EQ(out.rows.back().payment, 75849);
  EXPECT_EQ(out.summary.total_interest, 12360926);
  EXPECT_EQ(out.summary.tae, "4.59");
  EXPECT_FALSE(out.summary.interest_saved);
}

// Figures of reference_loan.py for the rules one at a time.
TEST(Simulate, MonthRules) {
  struct Case {
    const char* rule;
    LoanTexts texts;
    Cents first_payment;
    int payments;
    Cents total_interest;
    Cents last_payment;
    const char* tae;
  } cases[] = {
      {"grace months pay the interest only, then the payment spreads over the rest",
       {.capital = "100000", .term_months = "120", .tin = "3", .grace = "12"}, 105769, 120, 1723103, 105820, "3.04"},
      {"the rate's floor at 0 %",
       {.capital = "2400", .term_months = "24", .tin = "2", .spread = "0,5", .euribor = "-1", .initial_months = "0"},
       10000, 24, 0, 10000, "0.00"},
      {"a revision recomputes the payment even when the rate stays",
       {.capital = "1000", .term_months = "24", .tin = "5", .spread = "1", .euribor = "4", .initial_months = "6"},
       4387, 24, 5290, 4384, "5.11"},
      {"reduce the term: the payment stays and the end moves from 300 to 263",
       {.capital = "200000", .term_years = "25", .tin = "3,25", .repayments = {"60:20000:plazo"}}, 97463, 263,
       7596587, 61281, "3.30"},
      {"reduce the payment: the end stays",
       {.capital = "200000", .term_years = "25", .tin = "3,25", .repayments = {"60:20000:cuota"}}, 97463, 300,
       8516486, 86265, "3.30"},
      {"\"total\" ends the loan in its month, with its fee",
       {.capital = "200000", .term_years = "25", .tin = "3,25", .repayments = {"100:total:cuota", "200:1000:plazo"},
        .repayment_fee = "1"},
       97463, 100, 4781311, 97463, "3.39"},
      {"costs and insurance in the TAE",
       {.capital = "300000", .term_years = "30", .tin = "3,1", .opening_fee = "1", .upfront_costs = "2500",
        .yearly_insurance = "300"},
       128105, 360, 16117740, 128045, "3.46"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const LoanResult out = Simulate(Read(c.texts));
    EXPECT_EQ(out.summary.first_payment, c.first_payment);
    EXPECT_EQ(out.summary.payments, c.payments);
    ASSERT_EQ(out.rows.size(), static_cast<std::size_t>(c.payments));
    EXPECT_EQ(out.summary.total_interest, c.total_interest);
    EXPECT_EQ(out.rows.back().payment, c.last_payment);
    EXPECT_EQ(out.rows.back().balance, 0);
    EXPECT_EQ(out.summary.tae, c.tae);
  }
}

TEST(Simulate, SummaryAddsUpAndRepaymentsAfterTheEndAreSkipped) {
  const LoanResult out = Simulate(Read({.capital = "200000", .term_years = "25", .tin = "3,25",
                                        .repayments = {"200:1000:plazo", "100:total:cuota", "150:5:cuota"},
                                        .repayment_fee = "1"}));
  const LoanSummary& s = out.summary;
  EXPECT_EQ(s.payments, 100);
  EXPECT_EQ(s.total_early_repaid, 15035011);
  EXPECT_EQ(s.fees, 150350);
  EXPECT_EQ(s.total_cost, s.total_paid + s.fees + s.upfront_costs + s.insurance);
  EXPECT_EQ(s.interest_saved, 4457700);
  ASSERT_EQ(out.skipped.size(), 2u);
  EXPECT_EQ(out.skipped[0].month, 150);
  EXPECT_EQ(out.skipped[1].month, 200);
  EXPECT_EQ(out.skipped[1].loan_end_month, 100);
}

TEST(Simulate, InsuranceFallsEveryYearBeforeTheLastPayment) {
  struct Case {
    const char* term_months;
    Cents insurance;
  } cases[] = {{"12", 100}, {"13", 200}, {"24", 200}, {"25", 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term_months);
    const LoanResult out =
        Simulate(Read({.capital = "10000", .term_months = c.term_months, .tin = "3", .yearly_insurance = "1"}));
    EXPECT_EQ(out.summary.insurance, c.insurance);
  }
}

// A tiny loan whose payment rounds to nothing ends when a payment first
// covers it, which the rounding may make early.
TEST(Simulate, TinyLoanEndsEarly) {
  const LoanResult out = Simulate(Read({.capital = "0,02", .term_months = "1200", .tin = "0,0001"}));
  EXPECT_EQ(out.summary.payments, 1200);
  const LoanResult two = Simulate(Read({.capital = "0,01", .term_months = "2", .tin = "0"}));
  EXPECT_EQ(two.summary.payments, 1);
  EXPECT_EQ(two.rows[0].payment, 1);
}

}  // namespace
}  // namespace hipoteca::loan
