// SPDX-License-Identifier: GPL-3.0-or-later
// The tab "Gráfico": the balances of the offers compared and of the result
// on show as lines, the split of the payment of the one on show into
// interest and capital as bands, as BuildLoanChart lays them out (a result
// not pinned yet takes part as "Resultado actual"); hovering shows the
// nearest month's figures under the chart, and "Guardar imagen…" asks for
// the chart as a file.
//
//   tab.Show(document)   // offers "Oferta A" and "Oferta B", the second on show
//       -> two balance lines, Oferta B's payment in bands; hovering month
//          61 shows "Mes: 61   Pendiente (Oferta A): …"
#pragma once

#include <QWidget>

#include "loan/simulator_document.h"
#include "report/loan_chart_data.h"
#include "ui_chart_tab.h"

namespace hipoteca {

class LoanChartTab : public QWidget, public Ui::LoanChartTab {
  Q_OBJECT

 public:
  explicit LoanChartTab(QWidget* parent = nullptr);

  // The balances of the offers compared and of the result on show, and the
  // payment of the one on show.
  void Show(const loan::SimulatorDocument& document);

 signals:
  void SaveImageRequested();  // "Guardar imagen…"

 private:
  LoanChart chart_;  // what the chart view draws and hovers
};

}  // namespace hipoteca
