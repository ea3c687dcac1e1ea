// The application object, its title, and the one way into every handler.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>

namespace hipoteca {

// The title of a program file: its name without the folder and without
// everything from the first "." on, every character after the first in lower
// case.
//   ApplicationTitleOf("/usr/bin/HIPOTECA.bin")  -> "Hipoteca"
//   ApplicationTitleOf("/opt/x/hipoteca")        -> "hipoteca"
QString ApplicationTitleOf(const QString& program_path);

// The title of this process's program file; the caption of every box.
QString ApplicationTitle();

// Shows the error box for the exception being handled (call it inside a
// catch block). Never throws.
void ReportCurrentException() noexcept;

// Runs a handler to its end; an exception that ends it early is shown in the
// error box and goes no further, so nothing ever crosses Qt's event loop.
template <class Handler>
void RunHandler(Handler&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ReportCurrentException();
  }
}

// The forms and the printer ask for "MS Sans Serif", which Linux desktops
// lack; fonts of its metrics (Liberation Sans, Arimo, Arial, Helvetica) stand
// in, so every caption keeps inside its designed place. Without any of them
// fontconfig's default sans serif is used. The Application does this itself.
void InstallFontSubstitutes();

// The application object. Any exception that escapes an event despite
// RunHandler is shown in the error box here, and the program goes on.
class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace hipoteca
