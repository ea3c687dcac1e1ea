#include "cli/printing.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "calc/messages.h"
#include "platform/application.h"
#include "platform/pdf_export.h"
#include "platform/print_panel.h"
#include "platform/printer.h"

namespace hipoteca {
namespace {

// Qt's notes about the session (no runtime folder, no screen) are not the
// command's business: standard error carries only the command's own lines.
void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Runs `job` with Qt started for its time (on the offscreen platform unless
// QT_QPA_PLATFORM names another); a failure becomes the error box's text.
template <class Job>
std::optional<std::string> WithQt(const Job& job) {
  // A command needs no screen: fonts, the printer and the PDF writer work
  // without one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtNotes);
  static char name[] = "hipoteca-informe";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  QGuiApplication app(argc, argv);
  InstallFontSubstitutes();  // the same stand-in for "MS Sans Serif" as the window
  try {
    job();
  } catch (const std::exception& error) {
    return ErrorBoxText(error.what());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PrintOnDefaultPrinter(const PanelSnapshot& panel) {
  return WithQt([&] { PrintPanel(Printer(), panel); });
}

std::optional<std::string> WritePdfFile(const PanelSnapshot& panel, const std::string& path) {
  return WithQt([&] { WritePanelPdf(panel, DefaultPrinterFont(), path); });
}

}  // namespace hipoteca
