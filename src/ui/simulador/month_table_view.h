// SPDX-License-Identifier: GPL-3.0-or-later
// The tab "Cuadro de amortización": the month-by-month table of the result
// on show, one row per month under the report model's headings
// (LoanTableHeadings), each cell as LoanTableCells words it; an empty row
// while there is no result. Ctrl+A and Ctrl+C copy it as the grid does.
//
//   view.Show(&offer)  -> 360 rows: "1  4,50 %  760,03 €  562,50 €" …
//   view.Show(nullptr) -> the headings over one empty row
//
// Room for what is to come: the control that switches to one row per year
// stands above GridCuadro in LayoutCuadro; Show() receives the whole offer
// (its inputs too) for the year's insurance, products and monthly costs.
#pragma once

#include <QWidget>

#include "loan/offer_comparison.h"
#include "ui_month_table_view.h"

namespace hipoteca {

class MonthTableView : public QWidget, public Ui::MonthTableView {
  Q_OBJECT

 public:
  explicit MonthTableView(QWidget* parent = nullptr);

  // The offer on show, or none.
  void Show(const loan::Offer* offer);
};

}  // namespace hipoteca
