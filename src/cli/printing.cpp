// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/printing.h"

#include <QGuiApplication>

#include "cli/with_qt.h"
#include "platform/pdf_export.h"
#include "platform/print_panel.h"
#include "platform/printer.h"

namespace hipoteca {
namespace {

// The memory a document of the panel's pages takes beyond the table, from
// runs under a limit with room to spare: Qt with its fonts and the
// painting thread, and what Qt's PDF writer keeps of every page until the
// end (about 14 KiB).
std::size_t DocumentMemory(const PanelSnapshot& panel) {
  const std::size_t pages = static_cast<std::size_t>(panel.grid->RowCount()) / 60 + 2;
  return (std::size_t{64} << 20) + pages * (std::size_t{16} << 10);
}

}  // namespace

std::optional<std::string> PrintOnDefaultPrinter(const PanelSnapshot& panel) {
  return WithQt<QGuiApplication>(DocumentMemory(panel), [&] { PrintPanel(Printer(), panel); });
}

std::optional<std::string> WritePdfFile(const PanelSnapshot& panel, const std::string& path) {
  return WithQt<QGuiApplication>(DocumentMemory(panel),
                                 [&] { WritePanelPdf(panel, DefaultPrinterFont(), path); });
}

}  // namespace hipoteca
