// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print_panel.h"

#include <cstdint>
#include <vector>

#include "report/print_layout.h"

namespace hipoteca {

void PrintPanel(TPrinter& printer, const PanelSnapshot& panel, WorkProgress* progress) {
  printer.Canvas().Pen.Width = 1;
  const std::int32_t height = printer.PageHeight();
  const std::int32_t width = printer.PageWidth();
  const std::vector<PrintedPage> pages = LayOutPrintedReport(width, height, panel);

  printer.BeginDoc();
  try {
    if (progress != nullptr) progress->Start(static_cast<int>(pages.size()));
    for (std::size_t k = 0; k < pages.size(); ++k) {
      if (k > 0) printer.NewPage();
      for (const PrintedText& t : pages[k]) printer.Canvas().TextOut(t.x, t.y, t.text);
      if (progress != nullptr) progress->Done(static_cast<int>(k + 1));
    }
  } catch (...) {
    // Whatever went wrong, the half-drawn job is closed, not left open.
    printer.Abort();
    throw;
  }
  printer.EndDoc();
}

}  // namespace hipoteca
