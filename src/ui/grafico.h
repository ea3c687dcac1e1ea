// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window "Gráfico": the chart of the active panel, the cells of
// the row under the pointer, and "Guardar imagen…". One window for the
// program, non-modal; while it is open the main window hands it the active
// panel after every press and every change of tab.
#pragma once

#include <QWidget>

#include "platform/dialogs.h"
#include "report/panel.h"
#include "ui_grafico.h"

class TForm3 : public QWidget, public Ui::TForm3 {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  // Draws the panel's grid and summary as they stand now.
  void ShowPanel(const hipoteca::PanelSnapshot& panel);

  // "Guardar imagen…": the chart as PNG or SVG, as the chosen filter says;
  // a name without an extension gets the filter's.
  void Button1Click(QObject* Sender);
  // "Cerrar": hides the window.
  void Button2Click(QObject* Sender);

  hipoteca::SaveDialog* SaveDialog1;
};
