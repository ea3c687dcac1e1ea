// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' test classes share one program: each file registers its class
// under a short name, and the program runs the class named by its first
// argument, as QTEST_MAIN would run a program's only class.
//
//   HIPOTECA_UI_TEST(FormTest, "form")   // at the end of form_test.cpp
//   ui_tests form                         // runs every slot of FormTest
//   ui_tests form someSlot                // QTest's own arguments follow
#pragma once

#include <QObject>
#include <memory>

namespace hipoteca::test_classes {

using MakeTestClass = std::unique_ptr<QObject> (*)();

// Adds a class to the program's list; returns true so a namespace-scope
// constant can hold the call.
bool Register(const char* name, MakeTestClass make);

}  // namespace hipoteca::test_classes

#define HIPOTECA_UI_TEST(Class, name)                                                     \
  namespace {                                                                             \
  [[maybe_unused]] const bool registered_##Class = ::hipoteca::test_classes::Register(        \
      name, []() -> std::unique_ptr<QObject> { return std::make_unique<Class>(); }); \
  }
