// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "calc/tables.h"
#include "table_testing.h"

namespace hipoteca {
namespace {

using Cells = std::vector<std::string>;

Grid Fresh() { return Grid(kPaymentCols, kPaymentRows); }

TEST(PaymentTable, WorkedExampleWholeGrid) {
  Grid g = Fresh();
  ASSERT_EQ(BuildPaymentTable("100000", "5", "25", g), std::nullopt);
  const Cells expected[] = {
      {"", "100000", "600000", "1100000", "1600000", "2100000", "2600000", "3100000"},
      {"5.00%", "585", "3508", "6430", "9353", "12276", "15199", "18122"},
      {"5.25%", "599", "3595", "6592", "9588", "12584", "15580", "18577"},
      {"5.50%", "614", "3685", "6755", "9825", "12896", "15966", "19037"},
      {"5.75%", "629", "3775", "6920", "10066", "13211", "16357", "19502"},
      {"6.00%", "644", "3866", "7087", "10309", "13530", "16752", "19973"},
      {"6.25%", "660", "3958", "7256", "10555", "13853", "17151", "20450"},
      {"6.50%", "675", "4051", "7427", "10803", "14179", "17555", "20931"},
      {"6.75%", "691", "4145", "7600", "11055", "14509", "17964", "21418"},
      {"7.00%", "707", "4241", "7775", "11308", "14842", "18376", "21910"},
      {"7.25%", "723", "4337", "7951", "11565", "15179", "18793", "22407"},
      {"7.50%", "739", "4434", "8129", "11824", "15519", "19214", "22909"},
  };
  for (int r = 0; r < kPaymentRows; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Row(g, r), expected[r]);
  }
  // Widths: header 8, rate 5 plus "%", payments 8.
  EXPECT_EQ(g.Cell(1, 0), "  100000");
  EXPECT_EQ(g.Cell(0, 1), " 5.00%");
  EXPECT_EQ(g.Cell(1, 1), "     585");
  EXPECT_EQ(g.RowCount(), 12);
}

TEST(PaymentTable, SingleCells) {
  struct Case {
    const char *amount, *rate, *years;
    int col, row;
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"150000", "3.75", "30", 7, 1, "   14588", "second worked example"},
      {"200000", "4.25", "20", 2, 9, "    5117", "cents first: P 5116.497 shows 5117"},
      {"1000000", "1", "10", 6, 1, "   30662", "single growth factor, exact is 30661.44"},
      {"100000", "5.125", "25", 0, 1, " 5.12%", "double rate lies below the half hundredth"},
      {"100000", "4.125", "25", 0, 1, " 4.13%", "and here above it"},
      {"100000", "3.5%", "25", 0, 1, "35.00%", "a percent sign ends the number"},
      {"100000", "3.5%", "25", 1, 1, "    2917", ""},
      {"100000", "5,5", "25", 0, 1, " 5.00%", "a comma ends the number"},
      {"100.000", "5", "25", 3, 0, " 1000100", "a point ends the amount"},
      {"100.000", "5", "25", 1, 1, "       1", ""},
      {"-100000", "5", "25", 1, 0, " -100000", "negative amounts pass"},
      {"-100000", "5", "25", 1, 1, "    -585", ""},
      {"-100000", "5", "25", 2, 1, "    2338", ""},
      {"-1", "5", "25", 1, 1, "      -0", "negative zero payment"},
      {"100000", "5", "-5", 1, 1, "  100415", "no growth steps: one month's interest"},
      {"100000", "5.25 ", "1", 0, 11, "527.50%", "rate 525 over one year is a full table"},
      {"2147483647", "5", "25", 2, 0, "2147983647", "amounts never wrap"},
      {"2147483647", "5", "25", 7, 0, "2150483647", ""},
      {"100000", "-5", "25", 0, 1, "-5.00%", "negative rates by their magnitude"},
      {"100000", "-5", "25", 0, 2, "-4.75%", ""},
      {"100000", "-0.5", "25", 0, 3, " 0.00%", "zero shows no sign"},
      {"100000", "-0.5", "25", 0, 4, " 0.25%", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " / " + c.rate + " / " + c.years + ": " + c.why);
    Grid g = Fresh();
    try {
      BuildPaymentTable(c.amount, c.rate, c.years, g);
    } catch (const FloatError&) {
      // Rows that fail keep their old texts; the cell asked for is written before.
    }
    EXPECT_EQ(g.Cell(c.col, c.row), c.text);
  }
}

TEST(PaymentTable, MissingDataChangesNoCell) {
  const char* entries[][3] = {{"", "5", "25"},   {"100000", "", "25"}, {"100000", "5", ""},
                              {"0", "5", "25"},  {"100000", "0", "25"}, {"100000", "-0", "25"},
                              {"abc", "5", "25"}, {"100000", "5", "   "}};
  for (const auto& e : entries) {
    SCOPED_TRACE(std::string(e[0]) + "/" + e[1] + "/" + e[2]);
    Grid g = Fresh();
    g.SetCell(1, 0, "old");
    EXPECT_EQ(BuildPaymentTable(e[0], e[1], e[2], g), "Faltan datos por Introducir.");
    EXPECT_EQ(g.Cell(1, 0), "old");
    EXPECT_EQ(g.Cell(0, 1), "");
  }
}

TEST(PaymentTable, ErrorsLeaveTheRowsWrittenBefore) {
  struct Case {
    const char *amount, *rate, *years;
    const char* message;
    int first_old_row;  // payment rows from here on keep their old texts
    bool header_written;
  };
  const Case cases[] = {
      {"100000", "1e39", "25", "Floating point overflow", 1, false},  // rate beyond single
      {"100000", "5.25 ", "25", "Floating point overflow", 1, true},  // 525 % over 25 years
      {"100000", "5", "1800", "Floating point overflow", 1, true},
      {"100000", "5", "1700", "Floating point overflow", 2, true},
      {"100000", "0.00007", "25", "Floating point division by zero", 1, true},  // 1 + c rounds to 1
      {"100000", "-0.25", "25", "Invalid floating point operation", 2, true},
      {"100000", "-0.5", "25", "Invalid floating point operation", 3, true},
      {"100000", "-2", "25", "Invalid floating point operation", 9, true},
      {"100000", "-0.75", "25", "Floating point division by zero", 4, true},
      {"100000", "-2.5", "25", "Floating point division by zero", 11, true},
      {"100000", "-1200", "25", "Floating point division by zero", 1, true},  // g is 0
      {"100000", "-600", "20", "Floating point division by zero", 1, true},   // g shrinks to 0
      {"0", "1e5120", "1", "Faltan datos", 1, false},
      {"-500000", "1e5120", "1", "Invalid floating point operation", 2, true},  // 0 * inf in column 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " / " + c.rate + " / " + c.years);
    Grid g = Fresh();
    for (int r = 0; r < kPaymentRows; ++r)
      for (int col = 0; col < kPaymentCols; ++col) g.SetCell(col, r, "old");
    std::string message = ErrorOf([&] {
      auto shown = BuildPaymentTable(c.amount, c.rate, c.years, g);
      if (shown) throw FloatError(FloatFault::kInvalid);  // not expected here
    });
    if (std::string(c.message) == "Faltan datos") continue;
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(g.Cell(1, 0) != "old", c.header_written);
    EXPECT_EQ(g.Cell(0, 11) != "old", c.header_written);  // all rates before any payment
    for (int r = 1; r < kPaymentRows; ++r) {
      EXPECT_EQ(g.Cell(1, r) == "old", r >= c.first_old_row) << "row " << r;
    }
  }
}

TEST(PaymentTable, InfiniteRateFillsInfinityTexts) {
  Grid g = Fresh();
  EXPECT_EQ(ErrorOf([&] { BuildPaymentTable("100000", "1e5120", "1", g); }), "no error");
  EXPECT_EQ(g.Cell(0, 1), " +Inf%");
  EXPECT_EQ(g.Cell(1, 1), "    +Inf");
}

TEST(PaymentTable, VeryLongTermsFinish) {
  // 2^31 - 1 years are 25 billion growth steps; the factor overflows, or
  // stops changing (1 + c rounds to 1, or alternates in sign when 1 + c is
  // -1), long before, and the steps left change nothing but the sign.
  struct Case {
    const char* rate;
    const char* message;
  };
  const Case cases[] = {
      {"5", "Floating point overflow"},
      {"0.00007", "Floating point division by zero"},
      // The factor creeps one unit in the last place per step, for about a
      // billion steps: up to the overflow, and down to a subnormal fixed
      // point in row 1 before row 2 overflows.
      {"0.0001", "Floating point overflow"},
      {"-0.0001", "Floating point overflow"},
      {"-2400", "Floating point division by zero"},  // an even count of -1 steps ends at g = 1
      {"-3000", "Floating point overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    Grid g = Fresh();
    EXPECT_EQ(ErrorOf([&] { BuildPaymentTable("100000", c.rate, "2147483647", g); }), c.message);
    EXPECT_EQ(g.Cell(1, 0), "  100000");
  }
  // With an odd count of -1 steps the factor ends at -1: a term of -1 years
  // runs no step at all and g is 1 + c.
  Grid g = Fresh();
  EXPECT_EQ(ErrorOf([&] { BuildPaymentTable("100000", "-2400", "-1", g); }), "no error");
  EXPECT_EQ(g.Cell(1, 1), " -100000");
}

}  // namespace
}  // namespace hipoteca
