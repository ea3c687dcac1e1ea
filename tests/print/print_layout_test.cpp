// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/print_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace hipoteca {
namespace {

// A grid whose cell (j, i) reads "j,i", so every printed cell tells where it
// came from.
Grid NumberedGrid(int cols, int rows) {
  Grid grid(cols, rows);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) grid.SetCell(j, i, std::to_string(j) + "," + std::to_string(i));
  return grid;
}

// The captions are the tab's designed ones; entries and summary stay as a default snapshot has
// them, so heads print captions with empty values unless a test sets them.
PanelSnapshot Panel(int tab, const Grid* grid) {
  PanelSnapshot panel;
  panel.tab_index = tab;
  panel.captions = DesignCaptions(tab);
  panel.grid = grid;
  return panel;
}

// MeasurePage gives line_unit = H / 60, left_margin = W / 80 and column_pitch = 4W / (5 · cols) on
// the payment tab or W / 10 on the others, each cut toward zero. For example, 4799 x 6599 gives
// 6599 / 60 = 109.98 → 109, 4799 / 80 = 59.99 → 59 and 4 · 4799 / 40 = 479.9 → 479; -79 / 80 gives
// 0, not -1.
TEST(PageMeasures, QuotientsDropTheFractionAndNeverCarryUp) {
  struct Case {
    std::int32_t w, h;
    int tab, cols;
    PageMeasures want;
  };
  // With kMax the expected pitches are 4 · kMax / 40 = 214748364 and 4 · kMax / 5 = 1717986917,
  // figures that only a product wider than 32 bits reaches.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const Case cases[] = {
      {4800, 6600, kPaymentTab, 8, {110, 60, 480}},  // exact multiples come out whole
      {4799, 6599, kPaymentTab, 8, {109, 59, 479}},  // one short of them drops to the lower figure
      {4800, 6600, kScheduleTab, 4, {110, 60, 480}},
      {4799, 6599, kCompoundTab, 2, {109, 59, 479}},  // W / 10 whatever the column count
      {1000, 59, kPaymentTab, 3, {0, 12, 266}},       // 4 * 1000 / 15 = 266.67
      {1000, 60, kScheduleTab, 3, {1, 12, 100}},
      // 4 * W leaves 32 bits: the pitch must still be exact.
      {kMax, kMax, kPaymentTab, 8, {35791394, 26843545, 214748364}},
      {kMax, kMax, kPaymentTab, 1, {35791394, 26843545, 1717986917}},
      {0, 0, kPaymentTab, 8, {0, 0, 0}},
      {-4800, -6600, kPaymentTab, 8, {-110, -60, -480}},  // toward zero, no crash
      {-79, -59, kScheduleTab, 4, {0, 0, -7}},
      {4800, 6600, kPaymentTab, 0, {110, 60, 0}},  // no columns: nothing to divide by
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " tab " << c.tab << " cols " << c.cols);
    const PageMeasures m = MeasurePage(c.w, c.h, c.tab, c.cols);
    EXPECT_EQ(m.line_unit, c.want.line_unit);
    EXPECT_EQ(m.left_margin, c.want.left_margin);
    EXPECT_EQ(m.column_pitch, c.want.column_pitch);
  }
}

TEST(PrintLayout, PaymentPanelOnA4800By6600Page) {
  const Grid grid = NumberedGrid(8, 12);
  PanelSnapshot panel = Panel(kPaymentTab, &grid);
  panel.entries = {"100000", "5", "25"};
  const auto pages = LayOutPrintedReport(4800, 6600, panel);

  ASSERT_EQ(pages.size(), 1u);
  const PrintedPage& page = pages[0];
  // Five head texts, then one text per cell: 8 columns by 12 rows.
  ASSERT_EQ(page.size(), 5u + 8 * 12);
  const PrintedPage head = {
      {60, 110, "COMPARACIONES DEL PAGO DE HIPOTECAS."},
      {60, 330, "Cuant\xED" "a de la Hipoteca:  100000"},
      {60, 440, "Inter\xE9s Base:  5"},
      {60, 550, "A\xF1os de Amortizaci\xF3n:  25"},
      {60, 770, "Tabla de Mensualidades en funci\xF3n del Capital y el Inter\xE9s:"},
  };
  EXPECT_EQ(PrintedPage(page.begin(), page.begin() + 5), head);
  // Row by row, left to right: the cell in column j, row i at 480 (j + 1), 110 (9 + i).
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 8; ++j) {
      const PrintedText& t = page[5 + 8 * i + j];
      EXPECT_EQ(t, (PrintedText{480 * (j + 1), 110 * (9 + i), grid.Cell(j, i)}));
    }
  // The last cell (7, 11) is at x = 480 · 8 and y = 110 · (9 + 11).
  EXPECT_EQ(page.back().x, 3840);
  EXPECT_EQ(page.back().y, 2200);
}

TEST(PrintLayout, OddPageSizeDropsFractionsEverywhere) {
  const Grid grid = NumberedGrid(8, 12);
  const auto pages = LayOutPrintedReport(4799, 6599, Panel(kPaymentTab, &grid));
  ASSERT_EQ(pages.size(), 1u);
  // Positions are whole multiples of the cut units, not of the exact fractions. The grid title
  // sits at 7 · 109 and the last cell (7, 11) at 8 · 479, 20 · 109.
  EXPECT_EQ(pages[0][0], (PrintedText{59, 109, "COMPARACIONES DEL PAGO DE HIPOTECAS."}));
  EXPECT_EQ(pages[0][4].y, 7 * 109);
  EXPECT_EQ(pages[0].back(), (PrintedText{8 * 479, 20 * 109, "7,11"}));
}

TEST(PrintLayout, PaymentGridIsNeverPaged) {
  // The window never grows StringGrid1; a taller grid still stays on page 1.
  const Grid grid = NumberedGrid(8, 70);
  const auto pages = LayOutPrintedReport(4800, 6600, Panel(kPaymentTab, &grid));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].back(), (PrintedText{3840, 110 * (9 + 69), "7,69"}));
}

TEST(PrintLayout, ScheduleHeadCarriesTheSummaryAsOneTextAndOneBlankSeparators) {
  const Grid grid = NumberedGrid(4, 12);
  PanelSnapshot panel = Panel(kScheduleTab, &grid);
  // With the months flag the third caption reads months, matching the 300 entered.
  panel.captions = DesignCaptions(kScheduleTab, /*months=*/true);
  panel.entries = {"100000", "5", "300"};
  panel.summary = "Recibo Mensual: 584.59\r\nTotal a Pagar: 175377.00\r\nTotal Intereses: 75377.00";
  const auto pages = LayOutPrintedReport(4800, 6600, panel);

  ASSERT_EQ(pages.size(), 1u);
  const PrintedPage head = {
      {60, 110, "AMORTIZACION DE HIPOTECAS."},
      {60, 330, "Cuant\xED" "a de la Hipoteca: 100000"},
      {60, 440, "Inter\xE9s Base: 5"},
      {60, 550, "Meses de Amortizaci\xF3n: 300"},
      {60, 770, panel.summary},
      {60, 990, "Tabla de Mensualidades:"},
  };
  const PrintedPage& page = pages[0];
  ASSERT_EQ(page.size(), 6u + 4 * 12);
  EXPECT_EQ(PrintedPage(page.begin(), page.begin() + 6), head);
  EXPECT_EQ(page[6], (PrintedText{480, 1100, "0,0"}));   // row 0 on line 10
  EXPECT_EQ(page.back(), (PrintedText{1920, 2310, "3,11"}));  // row 11 on line 21
}

TEST(PrintLayout, CompoundHeadAndDesignRows) {
  const Grid grid = NumberedGrid(2, 12);
  PanelSnapshot panel = Panel(kCompoundTab, &grid);
  panel.entries = {"1000", "3", "10"};
  const auto pages = LayOutPrintedReport(4800, 6600, panel);

  ASSERT_EQ(pages.size(), 1u);
  const PrintedPage head = {
      {60, 110, "CALCULO DE INTERESES COMPUESTOS."},
      {60, 330, "Capital: 1000"},
      {60, 440, "Inter\xE9s Base: 3"},
      {60, 550, "A\xF1os de Amortizaci\xF3n: 10"},
      {60, 770, "Intereses compuestos anuales:"},
  };
  const PrintedPage& page = pages[0];
  ASSERT_EQ(page.size(), 5u + 2 * 12);
  EXPECT_EQ(PrintedPage(page.begin(), page.begin() + 5), head);
  EXPECT_EQ(page[5], (PrintedText{480, 990, "0,0"}));    // row 0 on line 9
  EXPECT_EQ(page.back(), (PrintedText{960, 2200, "1,11"}));  // row 11 on line 20
}

TEST(PrintLayout, BeforeAnyCalculationEmptyTextsAreDrawnAsTheyAre) {
  // A fresh Grid has empty cells, so every grid text is still emitted, just empty, and the head
  // keeps its captions with nothing after them.
  const Grid grid(4, 12);
  const auto pages = LayOutPrintedReport(4800, 6600, Panel(kScheduleTab, &grid));
  ASSERT_EQ(pages.size(), 1u);
  const PrintedPage& page = pages[0];
  ASSERT_EQ(page.size(), 6u + 4 * 12);
  EXPECT_EQ(page[1].text, "Cuant\xED" "a de la Hipoteca: ");  // the separator stays
  EXPECT_EQ(page[3].text, "A\xF1os de Amortizaci\xF3n: ");
  EXPECT_EQ(page[4], (PrintedText{60, 770, ""}));  // Label11 still empty
  for (std::size_t k = 6; k < page.size(); ++k) EXPECT_EQ(page[k].text, "");
}

// Where each grid row of a paged panel landed: per page, the row numbers
// (read back from column 0's "0,i") with their lines.
struct RowOnPage {
  // Row number parsed back from column 0's text "0,i".
  int row;
  // The text's y divided by the line unit, that is its line on the page.
  std::int64_t line;
  friend bool operator==(const RowOnPage&, const RowOnPage&) = default;
};
// Keeps only texts at x == pitch that start with "0,", which are column 0's cells. Head texts sit
// at the margin, not the pitch, so they drop out.
std::vector<std::vector<RowOnPage>> RowsByPage(const std::vector<PrintedPage>& pages,
                                               std::int64_t pitch, std::int64_t line_unit) {
  std::vector<std::vector<RowOnPage>> out;
  for (const PrintedPage& page : pages) {
    auto& rows = out.emplace_back();
    for (const PrintedText& t : page)
      if (t.x == pitch && t.text.starts_with("0,"))
        rows.push_back({std::stoi(t.text.substr(2)), t.y / line_unit});
  }
  return out;
}

TEST(PrintLayout, PagingOfLongTables) {
  struct Case {
    const char* what;
    int tab, cols, rows;
    // Per page: first row, last row, line of the first row (empty page: -1).
    std::vector<std::array<int, 3>> pages;
  };
  const Case cases[] = {
      {"schedule of 25 years: 301 rows", kScheduleTab, 4, 301,
       {{0, 50, 10}, {51, 110, 1}, {111, 170, 1}, {171, 230, 1}, {231, 290, 1}, {291, 300, 1}}},
      {"schedule of 49 months: last row on line 59", kScheduleTab, 4, 50, {{0, 49, 10}}},
      {"schedule of 50 months: last row on line 60 begins an empty page", kScheduleTab, 4, 51,
       {{0, 50, 10}, {-1, -1, -1}}},
      {"schedule of 110 months", kScheduleTab, 4, 111, {{0, 50, 10}, {51, 110, 1}, {-1, -1, -1}}},
      {"schedule of 111 months: one row after the break", kScheduleTab, 4, 112,
       {{0, 50, 10}, {51, 110, 1}, {111, 111, 1}}},
      {"compound of 51 years: 52 rows", kCompoundTab, 2, 52, {{0, 51, 9}, {-1, -1, -1}}},
      {"compound of 111 years: 112 rows", kCompoundTab, 2, 112,
       {{0, 51, 9}, {52, 111, 1}, {-1, -1, -1}}},
      {"compound of 50 years", kCompoundTab, 2, 51, {{0, 50, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Grid grid = NumberedGrid(c.cols, c.rows);
    const auto pages = LayOutPrintedReport(4800, 6600, Panel(c.tab, &grid));
    const auto rows = RowsByPage(pages, 480, 110);
    ASSERT_EQ(rows.size(), c.pages.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "page " << k + 1);
      const auto [first, last, line] = c.pages[k];
      if (first < 0) {
        EXPECT_TRUE(pages[k].empty());
        continue;
      }
      // Consecutive rows on consecutive lines, every column of each.
      ASSERT_EQ(rows[k].size(), static_cast<std::size_t>(last - first + 1));
      for (int r = first; r <= last; ++r)
        EXPECT_EQ(rows[k][r - first], (RowOnPage{r, line + (r - first)}));
      // Head texts appear on page 1 only: six on the schedule tab, which adds the summary, and
      // five on the compound tab.
      const std::size_t head = k == 0 ? (c.tab == kScheduleTab ? 6 : 5) : 0;
      EXPECT_EQ(pages[k].size(), head + rows[k].size() * c.cols);
    }
  }
}

TEST(PrintLayout, RowOnLine60StandsOnTheBottomEdge) {
  const Grid grid = NumberedGrid(4, 51);
  const auto pages = LayOutPrintedReport(4800, 6600, Panel(kScheduleTab, &grid));
  EXPECT_EQ(pages[0].back(), (PrintedText{1920, 6600, "3,50"}));
}

TEST(PrintLayout, UnknownTabIsOneEmptyPage) {
  const Grid grid = NumberedGrid(8, 12);
  // Tabs other than the three panels give one page with no texts.
  for (int tab : {-1, 3, 1000}) {
    SCOPED_TRACE(tab);
    const auto pages = LayOutPrintedReport(4800, 6600, Panel(tab, &grid));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].empty());
  }
}

TEST(PrintLayout, DegeneratePagesLayOutWithoutFailing) {
  const Grid grid = NumberedGrid(4, 121);
  // The 121 rows split 51 + 60 + 10 over three pages. On 1 x 1 both units cut to 0, so every text
  // lands at the origin; negative sizes give negative coordinates.
  for (auto [w, h] : {std::pair{0, 0}, std::pair{-4800, -6600}, std::pair{1, 1}}) {
    SCOPED_TRACE(::testing::Message() << w << " x " << h);
    const auto pages = LayOutPrintedReport(w, h, Panel(kScheduleTab, &grid));
    // Paging counts lines, not pixels: the same three pages as on paper.
    ASSERT_EQ(pages.size(), 3u);
    const std::int64_t a = h / 60, p = w / 10;
    EXPECT_EQ(pages[2].back(), (PrintedText{4 * p, 10 * a, "3,120"}));
  }
}

}  // namespace
}  // namespace hipoteca
