// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's entry form: one mortgage typed into frames (the loan, the
// interest, the costs, the early repayments), the offer's name, and the
// buttons that ask for its result ("Calcular") and pin it for the
// comparison ("Añadir a la comparación"). The left column of the window
// "Simulador de Hipoteca"; its fields live in entry_form.ui.
//
// It says what the user wants by its signals and computes nothing: the
// window reads Form() through ReadLoanForm and, on a refusal, hands it back
// to Refuse(), which tells it in a box naming the field by its label and
// puts the focus on that field (on the row, for an early repayment).
//
//   form.SetForm({.capital = "150000", .term = "30", .tin = "4,5"});
//   form.Form()  -> the same LoanForm, whatever the widgets hold it as
//   form.Refuse({LoanField::kTin, "escriba un porcentaje …"})
//       -> box "TIN (%): escriba un porcentaje …", focus on EditTin
//
// Room for what is to come: the costs frame's grid (LayoutCostes) takes the
// opening fee's minimum and the monthly cost, the interest frame's
// (LayoutInteres) the FEIN's "Euríbor vigente" and "Euríbor máximo (20
// años)", and a frame of bonificaciones stands between the costs and the
// early repayments. LoanForm (loan/loan_form.h) already holds them all;
// Form(), SetForm() and Refuse() are where they are read, shown and
// refused.
#pragma once

#include <QWidget>
#include <string>

#include "loan/loan_form.h"
#include "loan/simulator_document.h"
#include "ui_entry_form.h"

namespace hipoteca {

class LoanEntryForm : public QWidget, public Ui::LoanEntryForm {
  Q_OBJECT

 public:
  explicit LoanEntryForm(QWidget* parent = nullptr);

  // The fields as they stand, and back.
  loan::LoanForm Form() const;
  void SetForm(const loan::LoanForm& form);

  // The name typed for the offer, as TidyOfferName leaves it.
  std::string OfferName() const;
  // A name typed here or in the comparison, as an offer takes it: on one
  // line (blanks at either end dropped, runs of blanks made one) and no
  // longer than the name field takes.
  std::string TidyOfferName(const QString& typed) const;
  // Puts the name the next offer would take in the name field.
  void SuggestOfferName(const std::string& name);
  // An offer brought back from the comparison: its fields.
  void LoadOffer(const loan::Simulation& offer);
  // "Añadir a la comparación" as the document allows it: enabled while the
  // result on show may be pinned.
  void ShowPinState(const loan::SimulatorDocument& document);

  // Tells a refused field in a box and puts the focus on it.
  void Refuse(const loan::LoanFormError& error);
  // Tells a refused offer name in a box naming the name field; the focus
  // goes to `field`, or to the name field itself (its text selected).
  void RefuseName(const std::string& why, QWidget* field = nullptr);

  void ButtonAnadirAmortizacionClick(QObject* Sender);
  void ButtonQuitarAmortizacionClick(QObject* Sender);
  void ButtonAnadirBonificacionClick(QObject* Sender);
  void ButtonQuitarBonificacionClick(QObject* Sender);

 signals:
  void CalculateRequested();  // "Calcular"
  void PinRequested();        // "Añadir a la comparación"

 private:
  // The variable rate's fields follow the kind of rate.
  void FollowRateKind();
  void AddRepaymentRow(const loan::RepaymentRow& row);
  void AddBonusRow(const loan::BonusRow& row);

  QString pin_tooltip_;  // "Añadir a la comparación"'s own tooltip
};

}  // namespace hipoteca
