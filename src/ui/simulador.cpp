// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simulador.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <optional>
#include <string>
#include <utility>

#include "loan/loan_form.h"
#include "platform/application.h"
#include "platform/field_names.h"
#include "platform/keyboard.h"
#include "platform/placement.h"

namespace {

// Whether `widget` edits a cell of a table: it stands inside a view's
// viewport, where the item delegates put their editors.
bool EditsACell(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    const auto* view = qobject_cast<const QAbstractItemView*>(w->parentWidget());
    if (view != nullptr && w == view->viewport() && w != widget) return true;
  }
  return false;
}

}  // namespace

TForm4::TForm4(QWidget* parent) : QWidget(parent, Qt::Window), exports_(this) {
  setupUi(this);
  // The designed size, unless the screen is smaller (a large scale factor):
  // the frames of the fields then scroll.
  if (const QScreen* shown_on = screen()) resize(size().boundedTo(shown_on->availableGeometry().size() * 0.9));
  hipoteca::OpenBeside(this, [this] { return parentWidget(); });

  hipoteca::NameFieldsAfterTheirLabels(this);
  hipoteca::ReturnPressesFocusedButton(this);
  hipoteca::EscapeCloses(this);
  // What the pieces ask for, each through the one way into every handler.
  using hipoteca::RunHandler;
  connect(Entrada, &hipoteca::LoanEntryForm::CalculateRequested, this, [this] { RunHandler([this] { Calculate(); }); });
  connect(Entrada, &hipoteca::LoanEntryForm::PinRequested, this, [this] { RunHandler([this] { PinResult(); }); });
  connect(TabComparacion, &hipoteca::OfferComparisonView::OfferChosen, this,
          [this](int column) { RunHandler([&] { ShowOffer(column); }); });
  connect(TabComparacion, &hipoteca::OfferComparisonView::OfferRenamed, this,
          [this](int column, const QString& name) { RunHandler([&] { RenameOffer(column, name); }); });
  connect(TabComparacion, &hipoteca::OfferComparisonView::RemoveRequested, this,
          [this](int column) { RunHandler([&] { RemoveOffer(column); }); });
  connect(TabGrafico, &hipoteca::LoanChartTab::SaveImageRequested, this,
          [this] { RunHandler([this] { exports_.SaveChartImage(*TabGrafico->GraficoPrestamo); }); });
  hipoteca::BindHandler(this, ButtonExportarCsv, &QPushButton::clicked, &TForm4::ButtonExportarCsvClick);
  hipoteca::BindHandler(this, ButtonExportarPdf, &QPushButton::clicked, &TForm4::ButtonExportarPdfClick);
  hipoteca::BindHandler(this, ButtonCerrar, &QPushButton::clicked, &TForm4::ButtonCerrarClick);

  Entrada->SuggestOfferName(document_.NextOfferName());
  ShowCurrent();
}

void TForm4::Calculate() {
  hipoteca::loan::LoanForm form = Entrada->Form();
  auto read = hipoteca::loan::ReadLoanForm(form);
  if (const auto* error = std::get_if<hipoteca::loan::LoanFormError>(&read)) {
    Entrada->Refuse(*error);
    return;
  }
  document_.ShowResult(std::move(form), std::move(std::get<hipoteca::loan::LoanInputs>(read)));
  ShowCurrent();
}

void TForm4::PinResult() {
  if (!document_.CanPin()) return;
  if (const std::optional<std::string> refused = document_.Pin(Entrada->OfferName())) {
    Entrada->RefuseName(*refused);
    return;
  }
  Entrada->SuggestOfferName(document_.NextOfferName());
  ShowComparison();
  ShowChart();
  EnableActions();
  TabsResultados->setCurrentWidget(TabComparacion);
}

void TForm4::RemoveOffer(int column) {
  if (!document_.Remove(column < 0 ? document_.CurrentOffer() : column)) return;
  Entrada->SuggestOfferName(document_.NextOfferName());
  ShowComparison();
  ShowChart();
  EnableActions();
}

void TForm4::ShowOffer(int column) {
  if (!document_.ShowOffer(column)) return;
  TabComparacion->Choose(column);
  Entrada->LoadOffer(*document_.Current());
  ShowSummary();
  ShowTable();
  ShowChart();
  EnableActions();
}

void TForm4::RenameOffer(int column, const QString& typed) {
  if (column < 0 || column >= static_cast<int>(document_.Offers().size())) return;
  // An empty name, or the name of another offer, keeps the one it had.
  const std::optional<std::string> repeated = document_.Rename(column, Entrada->TidyOfferName(typed));
  TabComparacion->ShowName(document_, column);
  ShowChart();
  // Told once the cell's editor has closed: a box while it still stands
  // would take its focus, and the editor would hand its text in again.
  if (repeated) {
    QTimer::singleShot(0, this, [this, why = *repeated] {
      hipoteca::RunHandler([&] { Entrada->RefuseName(why, TabComparacion->TablaComparacion); });
    });
  }
}

void TForm4::ButtonExportarCsvClick(QObject*) { exports_.ExportCsv(document_); }

void TForm4::ButtonExportarPdfClick(QObject*) { exports_.ExportPdf(document_); }

void TForm4::ButtonCerrarClick(QObject*) { close(); }

void TForm4::keyPressEvent(QKeyEvent* event) {
  // Return that no field took for itself runs "Calcular", as a dialog's
  // default button; in a table's cell it only confirms the cell, as in a
  // spreadsheet, so that a repayment's month is not refused for the amount
  // not yet typed.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
    event->accept();
    if (!EditsACell(focusWidget())) Entrada->ButtonCalcular->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm4::ShowCurrent() {
  ShowSummary();
  ShowTable();
  ShowComparison();
  ShowChart();
  EnableActions();
}

void TForm4::ShowSummary() { Resumen->Show(document_.Current() ? &document_.Current()->offer : nullptr); }

void TForm4::ShowTable() { TabCuadro->Show(document_.Current() ? &document_.Current()->offer : nullptr); }

void TForm4::ShowComparison() { TabComparacion->Show(document_); }

void TForm4::ShowChart() { TabGrafico->Show(document_); }

void TForm4::EnableActions() {
  const bool shown = document_.Current().has_value();
  Entrada->ShowPinState(document_);
  TabComparacion->ButtonQuitarOferta->setEnabled(!document_.Offers().empty());
  ButtonExportarCsv->setEnabled(shown);
  ButtonExportarPdf->setEnabled(shown);
  TabGrafico->ButtonGuardarImagen->setEnabled(shown);
}

// The meta-object code of the header's classes, compiled here with the
// rest of the module rather than as a file of its own.
#include "moc_simulador.cpp"
