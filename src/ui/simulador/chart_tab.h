// SPDX-License-Identifier: GPL-3.0-or-later
// The tab "Gráfico": the balances of the offers compared (or of the result
// on show, alone) as lines, the split of one offer's payment into interest
// and capital as bands, as BuildLoanChart lays them out; hovering shows the
// nearest month's figures under the chart, and "Guardar imagen…" asks for
// the chart as a file.
//
//   tab.Show({{"Oferta A", &a}, {"Oferta B", &b}}, NamedLoan{"Oferta B", &b})
//       -> two balance lines, Oferta B's payment in bands; hovering month
//          61 shows "Mes: 61   Pendiente (Oferta A): …"
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "report/loan_chart_data.h"
#include "ui_chart_tab.h"

namespace hipoteca {

class LoanChartTab : public QWidget, public Ui::LoanChartTab {
  Q_OBJECT

 public:
  explicit LoanChartTab(QWidget* parent = nullptr);

  // `balances` and `split` as BuildLoanChart takes them; the results they
  // point to are read only here.
  void Show(const std::vector<NamedLoan>& balances, const std::optional<NamedLoan>& split);

 signals:
  void SaveImageRequested();  // "Guardar imagen…"

 private:
  LoanChart chart_;  // what the chart view draws and hovers
};

}  // namespace hipoteca
