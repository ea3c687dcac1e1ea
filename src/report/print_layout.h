// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report as data: every text of a panel with the page and the
// point where the printer draws it, in drawing order.
//
// Measures are device pixels of the printable area, origin at its top-left
// corner, y growing downwards. A text's (x, y) is its top-left corner.
//
//   line unit   a = H / 60              a page has lines 1 to 60, line n at y = n * a
//   margin      b = W / 80              x of every text that is not a grid cell
//   pitch       p = 4 * W / (5 * ColCount)  on the payment panel (W / 10 with 8 columns)
//               p = W / 10              on the schedule and compound panels
//   grid cell   column j at x = (j + 1) * p
//
// The quotients drop the fraction toward zero and are computed exactly in
// 64-bit integers.
//
//   Page 4800 x 6600, payment panel:
//     (60, 110)  "COMPARACIONES DEL PAGO DE HIPOTECAS."
//     (60, 330)  "Cuant\xED" "a de la Hipoteca:  100000"
//     ...
//     (480, 990) cell (0, 0) ... (3840, 2200) cell (7, 11)
//
// Lines of each panel:
//
//   line  payment (tab 0)        schedule (tab 1)        compound (tab 2)
//   1     title in capitals      title                   title
//   3-5   caption "  " entry     caption " " entry       caption " " entry
//   7     table heading          the summary label,      table heading
//                                CR LF and all, as one text
//   9     grid row 0             table heading           grid row 0
//   10..  grid rows 1 and on     grid rows 0 and on      grid rows 1 and on
//
// The payment panel's grid is never paged. On the other two a new page is
// begun after every row that lands on line 60, the last one too (a table
// whose last row fills line 60 ends with an empty page), and the next row
// goes on line 1. An unknown tab gives one empty page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/panel.h"

namespace hipoteca {

struct PrintedText {
  // 64 bits: with an absurd page size or grid a coordinate may leave the
  // 32-bit range; the printer layer clips what it cannot reach.
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::string text;  // code page 1252, control characters kept

  friend bool operator==(const PrintedText&, const PrintedText&) = default;
};

using PrintedPage = std::vector<PrintedText>;

// The measures of one page size; `col_count` is the payment grid's.
struct PageMeasures {
  std::int32_t line_unit = 0;     // a
  std::int32_t left_margin = 0;   // b
  std::int32_t column_pitch = 0;  // p
};
PageMeasures MeasurePage(std::int32_t width, std::int32_t height, int tab_index, int col_count);

// The pages of the printed report of `panel` on a printable area of
// `width` x `height` device pixels. Never empty. Sizes of 0 or below give
// measures of 0 or below and texts piled at or left of the origin; they
// never fail.
std::vector<PrintedPage> LayOutPrintedReport(std::int32_t width, std::int32_t height,
                                             const PanelSnapshot& panel);

}  // namespace hipoteca
