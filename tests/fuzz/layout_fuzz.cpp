// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the printed report's layout: any page size (zero and
// negative included), any panel. The texts are placed on the 60-line grid
// of the page: titles and captions at the margin, cells at multiples of the
// column pitch, paged panels breaking after line 60.
#include <cstdio>
#include <cstdlib>

#include "random_panel.h"
#include "report/print_layout.h"

using namespace hipoteca;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto width = in.ConsumeIntegral<std::int32_t>();
  const auto height = in.ConsumeIntegral<std::int32_t>();
  const RandomPanel panel = MakeRandomPanel(in, 200);
  const std::vector<PrintedPage> pages = LayOutPrintedReport(width, height, panel.snapshot);
  if (pages.empty()) Fail("no page");
  const int tab = panel.snapshot.tab_index;
  if (tab < kPaymentTab || tab > kCompoundTab) {
    if (pages.size() != 1 || !pages[0].empty()) Fail("an unknown tab prints something");
    return 0;
  }
  const Grid& grid = *panel.grid;
  const PageMeasures m = MeasurePage(width, height, tab, grid.ColCount());
  const std::int64_t a = m.line_unit, b = m.left_margin, p = m.column_pitch;
  const std::size_t head = tab == kScheduleTab ? 6 : 5;
  std::size_t texts = 0;
  for (const PrintedPage& page : pages) texts += page.size();
  if (texts != head + static_cast<std::size_t>(grid.RowCount()) * static_cast<std::size_t>(grid.ColCount()))
    Fail("a text is missing or doubled");
  for (std::size_t k = 0; k < head; ++k)
    if (pages[0][k].x != b) Fail("a head text off the margin");

  // Every cell in row order at its column, on a line of its page.
  std::size_t page = 0, index = head;
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col, ++index) {
      while (index >= pages[page].size()) {
        if (++page == pages.size()) Fail("ran out of pages");
        index = 0;
      }
      const PrintedText& t = pages[page][index];
      if (t.text != grid.Cell(col, row) || t.x != (col + 1) * p) Fail("cell out of place");
      if (a > 0 && (t.y % a != 0 || t.y < a || (tab != kPaymentTab && t.y > 60 * a))) Fail("cell off the lines");
    }
  }
  if (tab == kPaymentTab && pages.size() != 1) Fail("the payment grid was paged");
  return 0;
}
