// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: three panels under a tab strip, each with its entry
// fields, its "Realizar Cálculos" button and its result grid, and the menu
// "Archivo". The handlers gather the entry texts, call the engine and hand
// the results to the widgets; every one of them is entered through
// hipoteca::RunHandler, so a failure ends in the error box.
#pragma once

#include <QMainWindow>

#include "platform/dialogs.h"
#include "platform/font_dialog.h"
#include "report/panel.h"
#include "ui_hipoteca.h"

class TForm3;
class TForm4;

class TForm1 : public QMainWindow, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // "Realizar Cálculos" on the payment, schedule and compound panels.
  void Button1Click(QObject* Sender);
  void Button3Click(QObject* Sender);
  void Button5Click(QObject* Sender);
  // Run when the button becomes checked; Label9 names the term's unit.
  void RadioButton1Click(QObject* Sender);
  void RadioButton2Click(QObject* Sender);
  void TabControl1Change(QObject* Sender);

  // The menu "Archivo".
  void Leer1Click(QObject* Sender);
  void Configuracin1Click(QObject* Sender);
  void ImprimirLenguetaActiva1Click(QObject* Sender);
  void Configuracin2Click(QObject* Sender);
  void Salir1Click(QObject* Sender);

  // The menu "Extras".
  // Opens the chart window (one for the program) on the active panel.
  void GraficodelaLenguetaActiva1Click(QObject* Sender);
  // Writes the pages a print would give to a PDF file of the user's choice.
  void ExportarLenguetaActivaaPDF1Click(QObject* Sender);
  // Opens the loan simulator (one window for the program).
  void SimuladordeHipoteca1Click(QObject* Sender);

  // An offer file opened in the loan simulator, after its questions: the
  // program's command line (`hipoteca FICHERO.hipoteca`, the desktop
  // entry's %f) or a file dropped on this window.
  void OpenOfferFile(const QString& path);
  // The program's arguments after its own name, Qt's options taken out:
  // the first that is no option ("-…", unless after "--"), a path or a
  // file: URL, is opened as OpenOfferFile does.
  void OpenArguments(const QStringList& arguments);

  // The panel of the active tab as the reports read it: captions, entry
  // texts, summary and grid as they stand on screen.
  hipoteca::PanelSnapshot ActivePanel() const;

  hipoteca::SaveDialog* SaveDialog1;
  // The PDF's own save dialog, so that each export offers its last name.
  hipoteca::SaveDialog* SaveDialog2;
  // The printer font dialog; its font is the one the printer's canvas took
  // at the last confirmed choice.
  hipoteca::TFontDialog FontDialog1;
  // The chart window, made when first asked for; null until then.
  TForm3* Form3 = nullptr;
  // The loan simulator, made when first asked for; null until then.
  TForm4* Form4 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Hands the active panel to the chart window while it is open.
  void FollowActivePanel();

  template <class Sender, class Signal>
  void Bind(Sender* sender, Signal signal, void (TForm1::*handler)(QObject*));
};

// The main window, created first at start-up.
extern TForm1* Form1;
