// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Simulador de Hipoteca": one mortgage typed into frames, its
// summary, its month-by-month table and its chart after "Calcular", and up
// to four results pinned side by side to compare offers; the table as CSV
// and the whole as a PDF report. One window for the program, non-modal,
// opened from "Extras".
//
// The window only wires its pieces, each in src/ui/simulador/ with its own
// Designer form where it has widgets:
//   Entrada         LoanEntryForm        the fields, "Calcular", the name,
//                                        "Añadir a la comparación"
//   Resumen         LoanSummaryView      the summary above the tabs
//   TabCuadro       MonthTableView       the month-by-month table
//   TabComparacion  OfferComparisonView  the offers side by side
//   TabGrafico      LoanChartTab         the chart
//   exports_        SimulatorExports     CSV, PDF report, chart image
// and what it holds, the offers and the result on show, is a Qt-free
// SimulatorDocument (loan/simulator_document.h). The pieces say by their
// signals what the user wants; the window asks the document and redraws
// the pieces it changed.
//
// The fields are read as LoanForm (loan/loan_form.h), so the window refuses
// what hipoteca-informe simulacion refuses, with the same words: a box
// names the field by its label and says what it accepts, and the focus goes
// to that field (to the row, for an early repayment). Return anywhere in the
// window runs "Calcular", but in a table's cell, where it confirms the cell;
// Escape closes the window. Two offers never share a name.
//
// Room for what is to come: an "Archivo" menu (files of offers, with the
// document's file and unsaved state, the title and the questions before
// anything is lost) belongs to the window, above LayoutVentana.
#pragma once

#include <QWidget>

#include "loan/simulator_document.h"
#include "ui/simulador/exports.h"
#include "ui_simulador.h"

class TForm4 : public QWidget, public Ui::TForm4 {
  Q_OBJECT

 public:
  explicit TForm4(QWidget* parent = nullptr);

  // The offers and the result on show.
  const hipoteca::loan::SimulatorDocument& Document() const { return document_; }

  // What the user asks for, through the pieces' signals and buttons.
  void Calculate();                               // "Calcular"
  void PinResult();                               // "Añadir a la comparación"
  void RemoveOffer(int column);                   // "Quitar de la comparación"; -1: the one on show
  void ShowOffer(int column);                     // a click on an offer's column
  void RenameOffer(int column, const QString& typed);  // a name edited in the comparison
  void ButtonExportarCsvClick(QObject* Sender);
  void ButtonExportarPdfClick(QObject* Sender);
  void ButtonCerrarClick(QObject* Sender);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Redraw what the document holds: everything, or one piece.
  void ShowCurrent();
  void ShowSummary();
  void ShowTable();
  void ShowComparison();
  void ShowChart();
  void EnableActions();

  hipoteca::loan::SimulatorDocument document_;
  hipoteca::SimulatorExports exports_;
};
