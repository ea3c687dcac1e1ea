#include "cli/chart_file.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <exception>

#include "calc/messages.h"
#include "chart/panel_chart.h"
#include "platform/application.h"
#include "ui/grafico.h"

namespace hipoteca {
namespace {

// Qt's notes about the session (no runtime folder, no screen) are not the
// command's business: standard error carries only the command's own lines.
void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

std::optional<std::string> WriteChartFile(const PanelSnapshot& panel, const std::string& path) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtNotes);
  static char name[] = "hipoteca-informe";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  QApplication app(argc, argv);
  InstallFontSubstitutes();  // the window's fonts
  try {
    // The window itself, laid out at its designed size but never put on a
    // screen, so the image is the one the window would save.
    TForm3 form;
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    QCoreApplication::processEvents();
    form.ShowPanel(panel);
    QCoreApplication::processEvents();
    SaveChartImage(*form.Chart1, QFile::decodeName(QByteArray::fromStdString(path)));
  } catch (const std::exception& error) {
    return ErrorBoxText(error.what());
  }
  return std::nullopt;
}

}  // namespace hipoteca
