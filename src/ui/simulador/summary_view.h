// SPDX-License-Identifier: GPL-3.0-or-later
// The summary of the result on show, above the window's tabs: its captioned
// figures in two columns, as the report model words them
// (LoanSummaryLines), and a line for each early repayment that could not
// be made. A hint to calculate while there is no result.
//
//   view.Show(&offer)  -> "Cuota inicial: 760,03 €   Gastos: 0,00 €" …
//   view.Show(nullptr) -> "Escriba los datos del préstamo y pulse Calcular."
//
// Room for what is to come: the FEIN's frame ("Datos de la FEIN") stands
// beside GroupResumen in LayoutResumenes, and Show() receives the whole
// offer (its inputs too) so that the FEIN's figures and those without the
// bonificaciones are computed from it.
#pragma once

#include <QWidget>

#include "loan/offer_comparison.h"
#include "ui_summary_view.h"

namespace hipoteca {

class LoanSummaryView : public QWidget, public Ui::LoanSummaryView {
  Q_OBJECT

 public:
  explicit LoanSummaryView(QWidget* parent = nullptr);

  // The offer on show, or none.
  void Show(const loan::Offer* offer);
};

}  // namespace hipoteca
