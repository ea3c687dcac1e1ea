// SPDX-License-Identifier: GPL-3.0-or-later
// The print tests' main: a QApplication for the windows and the printer, and
// the fonts the window and the command print with.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hipoteca::InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
