#include "cli/printing.h"

#include <QGuiApplication>

#include "cli/with_qt.h"
#include "platform/pdf_export.h"
#include "platform/print_panel.h"
#include "platform/printer.h"

namespace hipoteca {

std::optional<std::string> PrintOnDefaultPrinter(const PanelSnapshot& panel) {
  return WithQt<QGuiApplication>([&] { PrintPanel(Printer(), panel); });
}

std::optional<std::string> WritePdfFile(const PanelSnapshot& panel, const std::string& path) {
  return WithQt<QGuiApplication>([&] { WritePanelPdf(panel, DefaultPrinterFont(), path); });
}

}  // namespace hipoteca
