// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "calc/tables.h"
#include "table_testing.h"

namespace hipoteca {
namespace {

using Cells = std::vector<std::string>;

TEST(CompoundTable, RowsAndRounding) {
  struct Case {
    const char *capital, *rate, *years;
    int rows;
    int row;
    Cells cells;
  };
  const Case cases[] = {
      {"1000", "7", "3", 4, 3, {"3", "1225"}},
      {"1000", "7", "3", 4, 2, {"2", "1145"}},  // 1144.9
      {"1000", "5", "2", 3, 2, {"2", "1103"}},  // 1102.5, the half goes up
      {"1000", "5", "1", 2, 1, {"1", "1050"}},
      {"1000", "-100", "2", 3, 2, {"2", "0"}},
      {"-1000", "10", "1", 2, 1, {"1", "-1100"}},
      {"1000", "7", "-3", 1, 0, {"A\xD1OS ", "INTERESES COMPUESTOS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.capital) + " / " + c.rate + " / " + c.years);
    Grid g(kCompoundCols, kCompoundRows);
    EXPECT_EQ(BuildCompoundTable(c.capital, c.rate, c.years, g), std::nullopt);
    EXPECT_EQ(g.RowCount(), c.rows);
    EXPECT_EQ(Row(g, c.row), c.cells);
  }
  Grid g(kCompoundCols, kCompoundRows);
  BuildCompoundTable("1000", "7", "3", g);
  EXPECT_EQ(g.Cell(0, 0), "A\xD1OS ");
  EXPECT_EQ(g.Cell(1, 0), " INTERESES COMPUESTOS");
  EXPECT_EQ(g.Cell(0, 1), "              1");
  EXPECT_EQ(g.Cell(1, 1), "           1070");
}

TEST(CompoundTable, RefusedEntriesWriteOnlyTheHeader) {
  struct Case {
    const char *capital, *rate, *years, *message;
  };
  const Case cases[] = {
      {"", "7", "3", "Faltan datos por Introducir."},
      {"1000", "-0", "3", "Faltan datos por Introducir."},
      {"1000", "7", "0", "Faltan datos por Introducir."},
      {"1000", "7", "1000001", "El plazo es demasiado largo: como m\xE1ximo 1000000 a\xF1os."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.capital) + " / " + c.rate + " / " + c.years);
    Grid g(kCompoundCols, kCompoundRows);
    g.SetCell(1, 1, "kept");
    EXPECT_EQ(BuildCompoundTable(c.capital, c.rate, c.years, g), c.message);
    EXPECT_EQ(g.Cell(1, 0), " INTERESES COMPUESTOS");
    EXPECT_EQ(g.Cell(1, 1), "kept");
    EXPECT_EQ(g.RowCount(), 12);
  }
}

TEST(CompoundTable, OverflowKeepsTheEarlierYears) {
  Grid g(kCompoundCols, kCompoundRows);
  g.SetCell(1, 3, "old");
  // 1e300 grows a hundredfold a year at 9900 %: year 5 passes the double range.
  EXPECT_EQ(ErrorOf([&] { BuildCompoundTable("1e300", "9900", "10", g); }), "Floating point overflow");
  EXPECT_EQ(g.RowCount(), 11);
  EXPECT_EQ(Trim(g.Cell(1, 4)), "1.000000E+0308");
  EXPECT_EQ(g.Cell(1, 5), "");
  EXPECT_EQ(ErrorOf([&] { BuildCompoundTable("1e309", "1", "1", g); }), "Floating point overflow");
}

}  // namespace
}  // namespace hipoteca
