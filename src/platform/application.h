// SPDX-License-Identifier: GPL-3.0-or-later
// The application object, its title, and the one way into every handler.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <exception>

class QFont;
class QIcon;

namespace hipoteca {

// The title of a program file: its name without the folder and without
// everything from the first "." on, every character after the first in lower
// case.
//   ApplicationTitleOf("/usr/bin/HIPOTECA.bin")  -> "Hipoteca"
//   ApplicationTitleOf("/opt/x/hipoteca")        -> "hipoteca"
QString ApplicationTitleOf(const QString& program_path);

// The title of this process's program file; the caption of every box.
QString ApplicationTitle();

// The program's icon: "hipoteca" from the desktop's icon theme, where the
// package installs it, or else the same picture built into the program, so
// a window shows it also when run from the build folder.
QIcon ProgramIcon();

// Shows the error box for the exception being handled (call it inside a
// catch block); a Cancelled job shows none. Never throws.
void ReportCurrentException() noexcept;

// The wait cursor over every window of the program for as long as it lives.
// The event loop does not run meanwhile, so a handler that ends quickly never
// shows it: the pointer only changes once a handler goes on for a while.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool shown_;
};

// The ordinary pointer while a modal box or dialog waits for the user in the
// middle of a busy handler; the wait cursor comes back when it closes.
class IdleCursor {
 public:
  IdleCursor();
  ~IdleCursor();
  IdleCursor(const IdleCursor&) = delete;
  IdleCursor& operator=(const IdleCursor&) = delete;

 private:
  bool shown_;
};

// The window a running command belongs to: the one that was active when
// its handler started. Boxes and dialogs stand centred over it, also when the
// window system has not yet given the focus back after an earlier dialog
// (the error box of a failed save from "Gráfico" opens over "Gráfico").
// Commands nest while a print spools, so these scopes stack.
class CommandWindow {
 public:
  CommandWindow() noexcept;
  ~CommandWindow();
  CommandWindow(const CommandWindow&) = delete;
  CommandWindow& operator=(const CommandWindow&) = delete;

  // The innermost running command's window when it is still shown; else the
  // active window; else the main window; null without any.
  static QWidget* Current();

 private:
  QPointer<QWidget> window_;
  CommandWindow* outer_;
};

// Runs a handler to its end under the wait cursor; an exception that ends it
// early restores the cursor, is shown in the error box and goes no further,
// so nothing ever crosses Qt's event loop. A cancelled long job (Cancelled)
// ends it without a box.
template <class Handler>
void RunHandler(Handler&& handler) noexcept {
  const CommandWindow window;
  try {
    const BusyCursor busy;
    handler();
  } catch (...) {
    ReportCurrentException();
  }
}

// Connects a control's signal to a form's handler, entered through
// RunHandler with the control as its sender:
//   BindHandler(this, Button1, &QPushButton::clicked, &TForm1::Button1Click);
template <class Form, class Sender, class Signal>
void BindHandler(Form* form, Sender* sender, Signal signal, void (Form::*handler)(QObject*)) {
  QObject::connect(sender, signal, form, [form, sender, handler] { RunHandler([&] { (form->*handler)(sender); }); });
}

// The forms and the printer ask for "MS Sans Serif", which Linux desktops
// lack; fonts of its metrics (Liberation Sans, Arimo, Arial, Helvetica) stand
// in, so every caption keeps inside its designed place. Without any of them
// fontconfig's default sans serif is used. The Application does this itself.
void InstallFontSubstitutes();

// The windows' font: 8-point "MS Sans Serif" through the substitutes above.
QFont WindowFont();

// The face of what the program draws for itself, the charts and the loan
// report: Liberation Sans by name, which the package depends on. A generic
// family is whatever the system makes of it, on a system with few fonts even
// a monospaced face.
//   DrawingFont(8)        -> 8-point "Liberation Sans"
//   DrawingFont(18, true) -> 18-point bold "Liberation Sans"
QFont DrawingFont(qreal points, bool bold = false);

// The program's look, the same in every window, box and dialog: the font
// substitutes, the window font for everything (menus, boxes and Qt's own
// dialogs included), the style that puts group-box titles on their frame
// and keeps figures whole, and the program's icon. The Application does this
// itself.
void InstallLookAndFeel();

// The application object. Any exception that escapes an event despite
// RunHandler is shown in the error box here, and the program goes on.
class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace hipoteca
