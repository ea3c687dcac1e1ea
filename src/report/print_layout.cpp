// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/print_layout.h"

#include <string_view>

namespace hipoteca {
namespace {

constexpr int kLinesPerPage = 60;

// Where a panel's texts stand on the page.
struct PanelLines {
  std::string_view separator;  // between caption and entry, lines 3 to 5
  int heading_line;            // where the table's caption stands
  int first_grid_line;         // line of grid row 0
  bool paged;                  // whether the grid breaks into pages
};

PanelLines LinesOf(int tab_index) {
  switch (tab_index) {
    case kPaymentTab:
      return {"  ", 7, 9, false};
    case kScheduleTab:
      return {" ", 9, 10, true};
    default:
      return {" ", 7, 9, true};
  }
}

// Every quotient here is no larger in magnitude than the page side it
// comes from, so it fits in 32 bits again.
std::int32_t Quotient(std::int64_t dividend, std::int64_t divisor) {
  return static_cast<std::int32_t>(dividend / divisor);
}

}  // namespace

PageMeasures MeasurePage(std::int32_t width, std::int32_t height, int tab_index, int col_count) {
  PageMeasures m;
  m.line_unit = Quotient(height, kLinesPerPage);
  m.left_margin = Quotient(width, 80);
  if (tab_index != kPaymentTab) {
    m.column_pitch = Quotient(width, 10);
  } else if (col_count > 0) {
    // (W / ColCount) * 0.8 without the rounding of either step.
    m.column_pitch = Quotient(std::int64_t{4} * width, std::int64_t{5} * col_count);
  }
  return m;
}

std::vector<PrintedPage> LayOutPrintedReport(std::int32_t width, std::int32_t height,
                                             const PanelSnapshot& panel) {
  std::vector<PrintedPage> pages(1);
  const ReportTexts* texts = ReportTextsOf(panel.tab_index);
  if (texts == nullptr) return pages;

  const PanelLines lines = LinesOf(panel.tab_index);
  const Grid* grid = panel.grid;
  const PageMeasures m =
      MeasurePage(width, height, panel.tab_index, grid != nullptr ? grid->ColCount() : 0);
  const std::int64_t a = m.line_unit, b = m.left_margin, p = m.column_pitch;

  auto draw = [&pages](std::int64_t x, std::int64_t y, std::string text) {
    pages.back().push_back({x, y, std::move(text)});
  };

  draw(b, 1 * a, std::string(texts->printed_title));
  for (int k = 0; k < 3; ++k) {
    std::string line = panel.captions[k];
    line += lines.separator;
    line += panel.entries[k];
    draw(b, (3 + k) * a, std::move(line));
  }
  if (panel.tab_index == kScheduleTab) draw(b, 7 * a, panel.summary);
  draw(b, lines.heading_line * a, std::string(texts->table_caption));

  if (grid == nullptr) return pages;
  const int rows = grid->RowCount();
  std::int64_t line = lines.first_grid_line;
  for (int i = 0; i < rows; ++i) {
    const int cols = grid->ColCount();
    for (int j = 0; j < cols; ++j) draw((j + 1) * p, line * a, grid->Cell(j, i));
    ++line;
    if (lines.paged && line > kLinesPerPage) {
      pages.emplace_back();
      line = 1;
    }
  }
  return pages;
}

}  // namespace hipoteca
