// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application.h"

#include <QCursor>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QTranslator>
#include <stdexcept>

#include "calc/messages.h"
#include "platform/dialogs.h"
#include "platform/look.h"
#include "platform/progress.h"

namespace hipoteca {

QString ApplicationTitleOf(const QString& program_path) {
  QString name = QFileInfo(program_path).fileName();
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

QString ApplicationTitle() {
  return ApplicationTitleOf(QCoreApplication::applicationFilePath());
}

QIcon ProgramIcon() {
  return QIcon::fromTheme(QStringLiteral("hipoteca"), QIcon(QStringLiteral(":/hipoteca/hipoteca.svg")));
}

void ReportCurrentException() noexcept {
  try {
    try {
      throw;
    } catch (const Cancelled&) {
      // The person asked for it: nothing to tell.
    } catch (const std::exception& error) {
      ShowErrorBox(FailureMessage(error));
    } catch (...) {
      ShowErrorBox("Exception of unknown type");
    }
  } catch (...) {
    // The box itself failed (no memory left): nothing more can be shown.
  }
}

namespace {
CommandWindow* g_innermost_command = nullptr;
}  // namespace

CommandWindow::CommandWindow() noexcept
    : window_(qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeWindow()
                                                                          : nullptr),
      outer_(g_innermost_command) {
  g_innermost_command = this;
}

CommandWindow::~CommandWindow() { g_innermost_command = outer_; }

QWidget* CommandWindow::Current() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  if (g_innermost_command != nullptr && g_innermost_command->window_ != nullptr &&
      g_innermost_command->window_->isVisible())
    return g_innermost_command->window_;
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && qobject_cast<QMainWindow*>(window) != nullptr) return window;
  return nullptr;
}

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                              QStringLiteral("Arial"), QStringLiteral("Helvetica")});
}

BusyCursor::BusyCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
  if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
  if (shown_) QGuiApplication::restoreOverrideCursor();
}

IdleCursor::IdleCursor()
    : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
             QGuiApplication::overrideCursor() != nullptr) {
  if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

IdleCursor::~IdleCursor() {
  if (shown_) QGuiApplication::restoreOverrideCursor();
}

QFont WindowFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSize(8);
  return font;
}

QFont DrawingFont(qreal points, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

void InstallLookAndFeel() {
  InstallFontSubstitutes();
  QApplication::setFont(WindowFont());
  InstallStyle();
  QApplication::setWindowIcon(ProgramIcon());
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  InstallLookAndFeel();
  // The program speaks Spanish whatever the desktop's language: Qt's own
  // texts (the buttons of the boxes, the save dialog) too, where the system
  // has their translation.
  auto* qt_texts = new QTranslator(this);
  if (qt_texts->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(qt_texts);
  // Window captions stand as the forms give them, without the program's
  // name appended by the window system.
  setApplicationDisplayName(QString(""));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException();
    return false;
  }
}

}  // namespace hipoteca

// The meta-object code of the header's classes, compiled here with the
// rest of the module rather than as a file of its own.
#include "moc_application.cpp"
