// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/grid.h"

#include <gtest/gtest.h>

#include "calc/cp1252.h"
#include "calc/messages.h"

namespace hipoteca {
namespace {

TEST(Grid, RowCountHidesButKeepsCells) {
  Grid g(4, 12);
  g.SetCell(3, 11, "last");
  g.SetRowCount(5);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.Cell(3, 11), "last");  // kept, outside the table
  g.SetCell(0, 20, "beyond");        // setting a cell never changes the count
  EXPECT_EQ(g.RowCount(), 5);
  g.SetRowCount(30);
  EXPECT_EQ(g.Cell(3, 11), "last");
  EXPECT_EQ(g.Cell(0, 20), "beyond");
  EXPECT_EQ(g.Cell(1, 29), "");
  EXPECT_TRUE(g.HasFixedRow());
}

TEST(Grid, CountOfOneOrLessDropsTheFixedRowForGood) {
  for (std::int64_t rows : {std::int64_t{1}, std::int64_t{0}, std::int64_t{-25769803775}}) {
    SCOPED_TRACE(rows);
    Grid g(2, 12);
    g.SetRowCount(rows);
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_FALSE(g.HasFixedRow());
    g.SetRowCount(12);
    EXPECT_FALSE(g.HasFixedRow());
  }
}

TEST(ErrorBoxText, FullStopOnlyAfterCharactersSortingAfterIt) {
  EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorBoxText("I/O error 112"), "I/O error 112.");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
  EXPECT_EQ(ErrorBoxText("Why?"), "Why?.");  // "?" sorts after ".", "!" before
  EXPECT_EQ(ErrorBoxText("Hey!"), "Hey!");
  EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(Cp1252, ConvertsBothWays) {
  EXPECT_EQ(Utf8ToCp1252("Cuantía año Ñ €"), "Cuant\xED" "a a\xF1o \xD1 \x80");
  EXPECT_EQ(Utf8ToCp1252("Ω😀"), "??");         // not in the code page
  EXPECT_EQ(Utf8ToCp1252("a\xFF" "b\xC3"), "a?b?");  // malformed UTF-8
  EXPECT_EQ(Cp1252ToUtf8("A\xD1OS \x80\x81"), "AÑOS €\xC2\x81");
  for (int byte = 1; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << byte;
  }
}

}  // namespace
}  // namespace hipoteca
