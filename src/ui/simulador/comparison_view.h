// SPDX-License-Identifier: GPL-3.0-or-later
// The tab "Comparación": the offers pinned, one column each under its name,
// with the lines of the report model's comparison (CompareOffers) and, in
// bold, the figure that makes an offer the cheapest; the note that names
// it below, or a hint while there is none, and "Quitar de la comparación".
//
// It says what the user wants by its signals: a click on a column (or the
// arrow keys reaching it) chooses that offer, a name edited in the first
// row renames it, the button removes the column chosen. The window answers
// and redraws; nothing the window draws is told back as the user's.
//
// Beside the scenario's figures, the FEIN's TAE, TAE adicional and importe
// total adeudado and whether the offer is bonified (CompareOffers with the
// offers' extras); the cheapest is still the lowest importe total adeudado
// of the scenario, as the second line of the note says. A name cut short
// in its column shows whole in its tooltip.
//
//   view.Show(document)   // offers "Oferta A" and "Mi banco", the second on show
//       -> two columns, "Mi banco" chosen; the note
//          "Menor importe total adeudado: Oferta A (227.665,33 €)
//           El menor importe total adeudado es el de este escenario (…), no el de la FEIN."
#pragma once

#include <QWidget>
#include <string>

#include "loan/simulator_document.h"
#include "ui_comparison_view.h"

namespace hipoteca {

class OfferComparisonView : public QWidget, public Ui::OfferComparisonView {
  Q_OBJECT

 public:
  explicit OfferComparisonView(QWidget* parent = nullptr);

  // The whole table of the document's offers, the one on show chosen.
  void Show(const loan::SimulatorDocument& document);
  // After a rename: the offer's name in its cell and the note under the
  // table, while the name's editor may still stand.
  void ShowName(const loan::SimulatorDocument& document, int column);
  // Marks the column of the offer on show as chosen.
  void Choose(int column);

 signals:
  void OfferChosen(int column);
  void OfferRenamed(int column, const QString& name);
  // "Quitar de la comparación": `column` is the one chosen, or -1.
  void RemoveRequested(int column);

 private:
  void ShowNote(const loan::OfferComparison& comparison);

  bool showing_ = false;  // the program, not the user, fills the table
};

}  // namespace hipoteca
