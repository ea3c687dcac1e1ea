// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "calc/tables.h"
#include "table_testing.h"

namespace hipoteca {
namespace {

using Cells = std::vector<std::string>;

struct Schedule {
  Grid grid{kScheduleCols, kScheduleRows};
  std::string summary;
  std::optional<std::string> message;
  std::string error = "no error";

  Schedule& Press(const char* amount, const char* rate, const char* term, bool months, bool decimals) {
    error = ErrorOf([&] { message = BuildSchedule(amount, rate, term, months, decimals, grid, summary); });
    return *this;
  }
};

TEST(Schedule, WorkedExampleWithDecimals) {
  Schedule s;
  s.Press("100000", "5", "25", false, true);
  EXPECT_EQ(s.message, std::nullopt);
  EXPECT_EQ(s.summary, "Recibo Mensual: 584.59\r\nTotal a Pagar: 175377.01\r\nTotal Intereses: 75377.02");
  EXPECT_EQ(s.grid.RowCount(), 301);
  EXPECT_EQ(Row(s.grid, 0), (Cells{"MES", "CAPITAL", "INTERESES", "RESTO"}));
  EXPECT_EQ(Row(s.grid, 1), (Cells{"1", "167.92", "416.67", "99832.08"}));
  EXPECT_EQ(Row(s.grid, 2), (Cells{"2", "168.62", "415.97", "99663.46"}));
  EXPECT_EQ(Row(s.grid, 300), (Cells{"300", "582.16", "2.43", "0.01"}));
  // Widths 5, 10, 10 and 15.
  EXPECT_EQ(s.grid.Cell(0, 300), "  300");
  EXPECT_EQ(s.grid.Cell(1, 300), "    582.16");
  EXPECT_EQ(s.grid.Cell(3, 300), "           0.01");
  EXPECT_TRUE(s.grid.HasFixedRow());
}

TEST(Schedule, SummariesAndRows) {
  struct Case {
    const char *amount, *rate, *term;
    bool months, decimals;
    const char* summary;
    int rows;  // row count
    int row;
    Cells cells;
  };
  const Case cases[] = {
      {"100000", "5", "25", false, false, "Recibo Mensual: 585\r\nTotal a Pagar: 175377\r\nTotal Intereses: 75377",
       301, 1, {"1", "168", "417", "99832"}},
      {"100000", "5", "300", true, true, "Recibo Mensual: 584.59\r\nTotal a Pagar: 175377.01\r\nTotal Intereses: 75377.02",
       301, 300, {"300", "582.16", "2.43", "0.01"}},
      {"150000", "4.5", "20", false, true, nullptr, 241, 240, {"240", "", "", "-0.07"}},
      {"150000", "4.5", "20", false, false, nullptr, 241, 240, {"240", "", "", "-0"}},
      {"1000", "12", "1", true, true, "Recibo Mensual: 1010.00\r\nTotal a Pagar: 1010.00\r\nTotal Intereses: 10.00",
       2, 1, {"1", "1000.00", "10.00", "0.00"}},
      {"1000", "12", "1", false, true, nullptr, 13, 12, {"12", "", "", ""}},
      {"1000", "12", "-1", true, true, "Recibo Mensual: 1010.00\r\nTotal a Pagar: -1010.00\r\nTotal Intereses: 0.00",
       1, 0, {"MES", "CAPITAL", "INTERESES", "RESTO"}},
      {"600000", "3", "600", true, false, nullptr, 601, 600, {"600", "", "", ""}},
      {"-1000", "12", "1", true, true, "Recibo Mensual: -1010.00\r\nTotal a Pagar: -1010.00\r\nTotal Intereses: -9.99",
       2, 1, {"1", "-1000.01", "-9.99", "0.01"}},  // negative cents are cut toward zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " / " + c.rate + " / " + c.term + (c.months ? " months" : " years"));
    Schedule s;
    s.Press(c.amount, c.rate, c.term, c.months, c.decimals);
    EXPECT_EQ(s.error, "no error");
    if (c.summary) {
      EXPECT_EQ(s.summary, c.summary);
    }
    EXPECT_EQ(s.grid.RowCount(), c.rows);
    Cells row = Row(s.grid, c.row);
    for (std::size_t k = 0; k < c.cells.size(); ++k) {
      if (!c.cells[k].empty()) {
        EXPECT_EQ(row[k], c.cells[k]) << "column " << k;
      }
    }
  }
}

TEST(Schedule, NegativeTermDropsTheFixedRowForGood) {
  Schedule s;
  s.Press("1000", "12", "-1", true, true);
  EXPECT_EQ(s.grid.RowCount(), 1);
  EXPECT_FALSE(s.grid.HasFixedRow());
  s.Press("100000", "5", "25", false, true);
  EXPECT_EQ(s.grid.RowCount(), 301);
  EXPECT_FALSE(s.grid.HasFixedRow());
}

TEST(Schedule, RefusedEntriesWriteOnlyTheHeader) {
  struct Case {
    const char *amount, *rate, *term;
    bool months;
    const char* message;
  };
  const Case cases[] = {
      {"", "5", "25", false, "Faltan datos por Introducir."},
      {"100000", "0", "25", false, "Faltan datos por Introducir."},
      {"100000", "5", "abc", false, "Faltan datos por Introducir."},
      {"100000", "5", "83334", false, "El plazo es demasiado largo: como m\xE1ximo 1000000 meses."},
      {"100000", "5", "1000001", true, "El plazo es demasiado largo: como m\xE1ximo 1000000 meses."},
      // 12 x 357913942 wraps to 8 in 32 bits: counted in 64 bits it is refused.
      {"100000", "5", "357913942", false, "El plazo es demasiado largo: como m\xE1ximo 1000000 meses."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " / " + c.rate + " / " + c.term);
    Schedule s;
    s.summary = "before";
    s.grid.SetCell(1, 1, "kept");
    s.Press(c.amount, c.rate, c.term, c.months, true);
    EXPECT_EQ(s.message, c.message);
    EXPECT_EQ(s.grid.Cell(3, 0), "RESTO");
    EXPECT_EQ(s.grid.Cell(1, 1), "kept");
    EXPECT_EQ(s.grid.RowCount(), 12);
    EXPECT_EQ(s.summary, "before");
  }
}

TEST(Schedule, ErrorsKeepWhatWasWritten) {
  struct Case {
    const char *amount, *rate, *term;
    const char* error;
    const char* summary;  // the label afterwards
  };
  const Case cases[] = {
      {"1e309", "5", "25", "Floating point overflow", "before"},             // amount beyond double
      {"100000", "1e-14", "25", "Floating point division by zero", "before"},  // 1 + i rounds to 1
      {"100000", "-1200", "25", "Floating point division by zero", "before"},  // g is 0
      {"100000", "100000", "50", "Floating point overflow", "before"},         // growth beyond double
      // An infinite rate reaches the payment; the balance then takes inf - inf.
      {"100000", "1e5120", "1", "Invalid floating point operation", "Recibo Mensual: +Inf\r\nTotal a Pagar: +Inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " / " + c.rate + " / " + c.term);
    Schedule s;
    s.summary = "before";
    s.Press(c.amount, c.rate, c.term, false, false);
    EXPECT_EQ(s.error, c.error);
    EXPECT_EQ(s.summary, c.summary);
    EXPECT_EQ(s.grid.Cell(0, 0), "MES");
    EXPECT_EQ(s.grid.RowCount(), 12);
  }
}

TEST(TermCaption, FollowsTheUnit) {
  EXPECT_EQ(TermCaption(false), "A\xF1os de Amortizaci\xF3n:");
  EXPECT_EQ(TermCaption(true), "Meses de Amortizaci\xF3n:");
}

}  // namespace
}  // namespace hipoteca
