// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the main window first, then the hidden settings window, then
// the offer file named on the command line, if any, in the simulator, then
// the message loop until "Salir" or the main window's close.
#include <QTimer>

#include "platform/application.h"
#include "report/file_writer.h"
#include "ui/config.h"
#include "ui/hipoteca.h"

int main(int argc, char** argv) {
  hipoteca::IgnoreFileSizeSignal();
  hipoteca::Application app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("hipoteca"));
  TForm1 form1;
  Form1 = &form1;
  TForm2 form2;
  Form2 = &form2;
  form1.show();
  // `hipoteca FICHERO.hipoteca`: the simulator with the file, once the
  // window is up, so that a box about the file stands over it.
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  QTimer::singleShot(0, &form1, [&form1, arguments] {
    hipoteca::RunHandler([&] { form1.OpenArguments(arguments); });
  });
  const int status = app.exec();
  Form2 = nullptr;
  Form1 = nullptr;
  return status;
}
