// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's menu "Archivo": "Nueva comparación" (Ctrl+N), "Abrir…"
// (Ctrl+O), "Guardar" (Ctrl+S), "Guardar como…" (Ctrl+Shift+S) and the last
// four offer files opened or saved, newest first ("&1 ofertas.hipoteca",
// the whole path in its tooltip). The list is kept in the program's
// settings (QSettings "hipoteca"/"hipoteca", key "simulador/recientes",
// ~/.config/hipoteca/hipoteca.conf), so it outlives the program.
//
// It says what the user wants by its signals; the window asks its
// document and does it. A file of the list that is gone is told by the
// window and dropped from the list (Forget).
//
//   menu.Remember("/home/ana/a.hipoteca"); menu.Remember("/home/ana/b.hipoteca");
//   menu.RecentFiles()  -> {"/home/ana/b.hipoteca", "/home/ana/a.hipoteca"}
//   OfferFileNameFor("Banco Norte: fijo/25")  -> "Banco Norte- fijo-25.hipoteca"
//   OfferFileNameFor("")                      -> "ofertas.hipoteca"
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "platform/dialogs.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace hipoteca {

inline constexpr int kRecentOfferFiles = 4;

// The name a save dialog proposes for an offer's file: the name with the
// characters a file name cannot hold on common disks (/ \ : * ? " < > |
// and control characters) as "-", blanks and dots trimmed from its ends,
// and ".hipoteca"; "ofertas.hipoteca" for a name left empty.
QString OfferFileNameFor(const QString& offer_name);

class SimulatorFileMenu : public QObject {
  Q_OBJECT

 public:
  // Puts the menu bar above everything in `window`'s layout.
  explicit SimulatorFileMenu(QWidget* window);

  QMenuBar* BarraMenu;
  QMenu* MenuArchivo;
  QAction* AccionNuevaComparacion;
  QAction* AccionAbrir;
  QAction* AccionGuardar;
  QAction* AccionGuardarComo;
  std::array<QAction*, kRecentOfferFiles> AccionesRecientes{};
  // "Guardar como…" and "Guardar" of a document without a file.
  SaveDialog* SaveDialogOfertas;

  // The files of the list, newest first; those beyond the list's length
  // and duplicates in the settings are left out.
  static QStringList RecentFiles();
  // `path` first in the list (once), the list cut at its length.
  void Remember(const QString& path);
  void Forget(const QString& path);

 signals:
  void NewRequested();
  void OpenRequested();
  void SaveRequested();
  void SaveAsRequested();
  void RecentChosen(const QString& path);

 private:
  static void Keep(const QStringList& files);
  void ShowRecentFiles();
};

}  // namespace hipoteca
