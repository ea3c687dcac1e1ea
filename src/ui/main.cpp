// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the main window first, then the hidden settings window, then the
// message loop until "Salir" or the main window's close.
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
  const int status = app.exec();
  Form2 = nullptr;
  Form1 = nullptr;
  return status;
}
