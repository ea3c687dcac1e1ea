// SPDX-License-Identifier: GPL-3.0-or-later
// The export settings window: the column width and the column separator of
// the text report, nothing but the texts of its two fields.
#pragma once

#include <QWidget>

#include "ui_config.h"

class TForm2 : public QWidget, public Ui::TForm2 {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // "Cerrar": hides the window; the texts stay as they are.
  void Button1Click(QObject* Sender);
};

// The one settings window of the program, created hidden at start-up.
extern TForm2* Form2;
