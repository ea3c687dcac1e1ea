// Qt started for the length of one of the command's jobs.
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "calc/messages.h"
#include "platform/application.h"

namespace hipoteca {

// Qt's notes about the session (no runtime folder, no screen) are not the
// command's business: standard error carries only the command's own lines.
inline void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Runs `job` with an `App` (QGuiApplication, or QApplication when the job
// needs widgets) alive for its time, on the offscreen platform unless
// QT_QPA_PLATFORM names another, with the same stand-ins for "MS Sans Serif"
// as the window; a failure becomes the error box's text.
template <class App, class Job>
std::optional<std::string> WithQt(const Job& job) {
  // A command needs no screen: fonts, the printer, the PDF writer and a
  // window never shown all work without one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtNotes);
  static char name[] = "hipoteca-informe";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  App app(argc, argv);
  InstallFontSubstitutes();
  try {
    job();
  } catch (const std::exception& error) {
    return ErrorBoxText(error.what());
  }
  return std::nullopt;
}

}  // namespace hipoteca
