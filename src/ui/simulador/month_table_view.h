// SPDX-License-Identifier: GPL-3.0-or-later
// The tab "Cuadro de amortización": the table of the result on show, one
// row per month under the report model's headings (LoanTableHeadings), each
// cell as LoanTableCells words it, or, switched by "Ver:" above it
// (ComboVistaCuadro: "Por meses" / "Por años"), one row per year with the
// sums of its months and its costs (LoanYearRows, LoanYearHeadings); an
// empty row while there is no result. Ctrl+A and Ctrl+C copy the table on
// show as the grid does. A fee charged at its legal cap is marked in its
// month's cell (kCappedFeeMark) and told once under the table
// (CappedFeeNote), in either view.
//
//   view.Show(&offer)  -> 360 rows: "1  4,50 %  760,03 €  562,50 €" …
//   "Por años"         -> 30 rows: "1  1–12  6.700,51 €  2.419,85 €" …
//   view.Show(nullptr) -> the headings over one empty row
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
  // The year view (true) or the month view.
  bool ShowsYears() const { return ComboVistaCuadro->currentIndex() == 1; }
};

}  // namespace hipoteca
