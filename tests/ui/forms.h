// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh main window and settings window, as start-up creates them.
#pragma once

#include "ui/config.h"
#include "ui/hipoteca.h"

struct Forms {
  Forms() {
    Form1 = &form1;
    Form2 = &form2;
  }
  ~Forms() {
    Form2 = nullptr;
    Form1 = nullptr;
  }
  Forms(const Forms&) = delete;
  Forms& operator=(const Forms&) = delete;

  TForm1 form1;
  TForm2 form2;
};
