// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' tests' main: picks the class named by the first argument and
// runs it as QTEST_MAIN would for a program of one class.
#include "test_classes.h"

#include "platform/files.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace hipoteca::test_classes {
namespace {

std::map<std::string, MakeTestClass>& Classes() {
  static std::map<std::string, MakeTestClass> classes;
  return classes;
}

}  // namespace

bool Register(const char* name, MakeTestClass make) {
  Classes().emplace(name, make);
  return true;
}

}  // namespace hipoteca::test_classes

int main(int argc, char** argv) {
  const auto& classes = hipoteca::test_classes::Classes();
  const auto chosen = argc > 1 ? classes.find(argv[1]) : classes.end();
  if (chosen == classes.end()) {
    std::fprintf(stderr, "usage: %s CLASS [QTest arguments]\nclasses:", argv[0]);
    for (const auto& [name, make] : classes) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  // QTest reads its own arguments after the program's name: the class name
  // goes.
  std::vector<char*> args(argv, argv + argc);
  args.erase(args.begin() + 1);
  int qt_argc = static_cast<int>(args.size());
  args.push_back(nullptr);

  QApplication app(qt_argc, args.data());
  app.setAttribute(Qt::AA_Use96Dpi, true);
  // A question about unsaved changes that a test does not answer itself
  // (file_answers.h) would wait for a click forever: it ends the run, saying
  // which.
  hipoteca::SetUnsavedQuestionFunction([](const hipoteca::UnsavedQuestion& question) -> hipoteca::UnsavedAnswer {
    qFatal("a question no test answers: %s", qPrintable(question.text));
  });
  const std::unique_ptr<QObject> test = chosen->second();
  return QTest::qExec(test.get(), qt_argc, args.data());
}
