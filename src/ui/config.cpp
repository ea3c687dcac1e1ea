// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/config.h"

#include "platform/application.h"
#include "platform/entry_marks.h"
#include "platform/keyboard.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
  setupUi(this);
  // The designed place on the screen; a window manager may still choose.
  move(property("designedPosition").toPoint());
  hipoteca::ReturnPressesFocusedButton(this);
  hipoteca::EscapeCloses(this);
  hipoteca::MarkIncompleteNumbers(this);
  connect(Button1, &QPushButton::clicked, this,
          [this] { hipoteca::RunHandler([this] { Button1Click(Button1); }); });
}

void TForm2::Button1Click(QObject*) { hide(); }

// The meta-object code of the header's classes, compiled here with the
// rest of the module rather than as a file of its own.
#include "moc_config.cpp"
