// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simulador/file_menu.h"

#include <QAction>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QWidget>

namespace hipoteca {
namespace {

const char* const kRecentKey = "simulador/recientes";

QSettings ProgramSettings() { return QSettings(QStringLiteral("hipoteca"), QStringLiteral("hipoteca")); }

QAction* AddAction(QMenu* menu, const char* name, const QString& text, const QKeySequence& keys) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(keys);
  // The window's keys, also while its focus is in a table.
  action->setShortcutContext(Qt::WindowShortcut);
  return action;
}

}  // namespace

QString OfferFileNameFor(const QString& offer_name) {
  QString name;
  for (const QChar c : offer_name.simplified())
    name += c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c) ? QLatin1Char('-') : c;
  while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front() == QLatin1Char(' '))) name.remove(0, 1);
  while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back() == QLatin1Char(' '))) name.chop(1);
  return (name.isEmpty() ? QStringLiteral("ofertas") : name) + QStringLiteral(".hipoteca");
}

SimulatorFileMenu::SimulatorFileMenu(QWidget* window)
    : QObject(window), BarraMenu(new QMenuBar(window)), SaveDialogOfertas(new SaveDialog(window)) {
  BarraMenu->setObjectName(QStringLiteral("BarraMenu"));
  MenuArchivo = BarraMenu->addMenu(QStringLiteral("&Archivo"));
  MenuArchivo->setObjectName(QStringLiteral("MenuArchivo"));
  AccionNuevaComparacion = AddAction(MenuArchivo, "AccionNuevaComparacion", QStringLiteral("&Nueva comparación"),
                                     QKeySequence::New);
  AccionAbrir = AddAction(MenuArchivo, "AccionAbrir", QStringLiteral("&Abrir…"), QKeySequence::Open);
  AccionGuardar = AddAction(MenuArchivo, "AccionGuardar", QStringLiteral("&Guardar"), QKeySequence::Save);
  AccionGuardarComo = AddAction(MenuArchivo, "AccionGuardarComo", QStringLiteral("Guardar &como…"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  MenuArchivo->addSeparator();
  for (int k = 0; k < kRecentOfferFiles; ++k) {
    QAction* recent = MenuArchivo->addAction(QString());
    recent->setObjectName(QStringLiteral("AccionReciente%1").arg(k + 1));
    connect(recent, &QAction::triggered, this, [this, recent] { emit RecentChosen(recent->data().toString()); });
    AccionesRecientes[static_cast<std::size_t>(k)] = recent;
  }
  connect(AccionNuevaComparacion, &QAction::triggered, this, &SimulatorFileMenu::NewRequested);
  connect(AccionAbrir, &QAction::triggered, this, &SimulatorFileMenu::OpenRequested);
  connect(AccionGuardar, &QAction::triggered, this, &SimulatorFileMenu::SaveRequested);
  connect(AccionGuardarComo, &QAction::triggered, this, &SimulatorFileMenu::SaveAsRequested);
  // The list as another copy of the program may have left it.
  connect(MenuArchivo, &QMenu::aboutToShow, this, &SimulatorFileMenu::ShowRecentFiles);
  if (QLayout* layout = window->layout()) layout->setMenuBar(BarraMenu);
  SaveDialogOfertas->DefaultExt = QStringLiteral("hipoteca");
  SaveDialogOfertas->Filter = QStringLiteral("Ofertas de hipoteca|*.hipoteca");
  ShowRecentFiles();
}

QStringList SimulatorFileMenu::RecentFiles() {
  QStringList files;
  for (const QString& file : ProgramSettings().value(QString::fromLatin1(kRecentKey)).toStringList())
    if (!file.isEmpty() && !files.contains(file) && files.size() < kRecentOfferFiles) files << file;
  return files;
}

void SimulatorFileMenu::Remember(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(path);
  files.prepend(path);
  Keep(files.mid(0, kRecentOfferFiles));
  ShowRecentFiles();
}

void SimulatorFileMenu::Forget(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(path);
  Keep(files);
  ShowRecentFiles();
}

void SimulatorFileMenu::Keep(const QStringList& files) {
  QSettings settings = ProgramSettings();
  settings.setValue(QString::fromLatin1(kRecentKey), files);
}

void SimulatorFileMenu::ShowRecentFiles() {
  const QStringList files = RecentFiles();
  for (int k = 0; k < kRecentOfferFiles; ++k) {
    QAction* recent = AccionesRecientes[static_cast<std::size_t>(k)];
    const bool used = k < files.size();
    recent->setVisible(used);
    if (!used) continue;
    // "&&" shows a "&" of the name, which would otherwise mark a key.
    recent->setText(QStringLiteral("&%1 %2").arg(k + 1).arg(QFileInfo(files[k]).fileName().replace(
                                                                QLatin1Char('&'), QStringLiteral("&&"))));
    recent->setToolTip(files[k]);
    recent->setStatusTip(files[k]);
    recent->setData(files[k]);
  }
}

}  // namespace hipoteca

// The meta-object code of the header's classes, compiled here with the
// rest of the module rather than as a file of its own.
#include "moc_file_menu.cpp"
