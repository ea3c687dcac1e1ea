// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simulador/entry_form.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "calc/messages.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/field_names.h"
#include "platform/text.h"

namespace hipoteca {

namespace {

using loan::LoanField;
using loan::LoanForm;
using loan::RateKind;
using loan::RepaymentMode;
using loan::RepaymentRow;

// The choices of "Revisión", in the combo's order.
constexpr std::array<int, 4> kRevisionMonths = {1, 3, 6, 12};

// The choices of an early repayment's "Efecto", in the editor's order.
const char* const kReducePayment = "Reduce la cuota";
const char* const kReduceTerm = "Reduce el plazo";

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// "Efecto" of an early repayment: a choice between its two texts.
class ModeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* choice = new QComboBox(parent);
    choice->addItems({QString::fromUtf8(kReducePayment), QString::fromUtf8(kReduceTerm)});
    return choice;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* choice = static_cast<QComboBox*>(editor);
    choice->setCurrentIndex(std::max(0, choice->findText(index.data().toString())));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
  }
};

QString CellText(const QTableWidget* table, int row, int col) {
  const QTableWidgetItem* item = table->item(row, col);
  return item == nullptr ? QString() : item->text();
}

}  // namespace

LoanEntryForm::LoanEntryForm(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  // Refusals name the fields as their labels do.
  NameFieldsAfterTheirLabels(this);
  ComboRevision->setCurrentIndex(static_cast<int>(kRevisionMonths.size()) - 1);
  TablaAmortizaciones->setItemDelegateForColumn(2, new ModeDelegate(TablaAmortizaciones));
  TablaAmortizaciones->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

  connect(ButtonCalcular, &QPushButton::clicked, this, &LoanEntryForm::CalculateRequested);
  connect(ButtonAnadirOferta, &QPushButton::clicked, this, &LoanEntryForm::PinRequested);
  BindHandler(this, ButtonAnadirAmortizacion, &QPushButton::clicked, &LoanEntryForm::ButtonAnadirAmortizacionClick);
  BindHandler(this, ButtonQuitarAmortizacion, &QPushButton::clicked, &LoanEntryForm::ButtonQuitarAmortizacionClick);

  // Choosing a kind of rate offers its initial months: a mixed loan is fixed
  // for years, a variable one for its first year.
  connect(RadioVariable, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) EditMesesIniciales->setText(QString::number(loan::VariableRate{}.initial_months));
  });
  connect(RadioMixto, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) EditMesesIniciales->setText(QString::number(loan::kMixedInitialMonths));
  });
  for (QRadioButton* kind : {RadioFijo, RadioVariable, RadioMixto})
    connect(kind, &QRadioButton::toggled, this, &LoanEntryForm::FollowRateKind);
  FollowRateKind();
}

LoanForm LoanEntryForm::Form() const {
  LoanForm form;
  form.capital = EditCapital->text().toStdString();
  form.term = EditPlazo->text().toStdString();
  form.term_in_months = ComboPlazo->currentIndex() == 1;
  form.grace = EditCarencia->text().toStdString();
  form.kind = RadioMixto->isChecked() ? RateKind::kMixed : RadioVariable->isChecked() ? RateKind::kVariable
                                                                                      : RateKind::kFixed;
  form.tin = EditTin->text().toStdString();
  form.spread = EditDiferencial->text().toStdString();
  form.euribor = EditEuribor->text().toStdString();
  form.revision_months = kRevisionMonths[static_cast<std::size_t>(std::max(0, ComboRevision->currentIndex()))];
  form.initial_months = EditMesesIniciales->text().toStdString();
  form.opening_fee = EditApertura->text().toStdString();
  form.upfront_costs = EditGastos->text().toStdString();
  form.yearly_insurance = EditSeguro->text().toStdString();
  for (int row = 0; row < TablaAmortizaciones->rowCount(); ++row) {
    form.repayments.push_back({CellText(TablaAmortizaciones, row, 0).toStdString(),
                               CellText(TablaAmortizaciones, row, 1).toStdString(),
                               CellText(TablaAmortizaciones, row, 2) == QString::fromUtf8(kReduceTerm)
                                   ? RepaymentMode::kReduceTerm
                                   : RepaymentMode::kReducePayment});
  }
  form.repayment_fee = EditComision->text().toStdString();
  return form;
}

void LoanEntryForm::SetForm(const LoanForm& form) {
  EditCapital->setText(Q(form.capital));
  EditPlazo->setText(Q(form.term));
  ComboPlazo->setCurrentIndex(form.term_in_months ? 1 : 0);
  EditCarencia->setText(Q(form.grace));
  // The kind first: choosing it offers initial months that the form's own
  // then replace.
  (form.kind == RateKind::kMixed ? RadioMixto : form.kind == RateKind::kVariable ? RadioVariable : RadioFijo)
      ->setChecked(true);
  EditTin->setText(Q(form.tin));
  EditDiferencial->setText(Q(form.spread));
  EditEuribor->setText(Q(form.euribor));
  const auto revision = std::find(kRevisionMonths.begin(), kRevisionMonths.end(), form.revision_months);
  ComboRevision->setCurrentIndex(revision == kRevisionMonths.end()
                                     ? static_cast<int>(kRevisionMonths.size()) - 1
                                     : static_cast<int>(revision - kRevisionMonths.begin()));
  EditMesesIniciales->setText(Q(form.initial_months));
  EditApertura->setText(Q(form.opening_fee));
  EditGastos->setText(Q(form.upfront_costs));
  EditSeguro->setText(Q(form.yearly_insurance));
  TablaAmortizaciones->setRowCount(0);
  for (const RepaymentRow& row : form.repayments) AddRepaymentRow(row);
  EditComision->setText(Q(form.repayment_fee));
}

std::string LoanEntryForm::OfferName() const { return TidyOfferName(EditNombreOferta->text()); }

std::string LoanEntryForm::TidyOfferName(const QString& typed) const {
  return typed.simplified().left(EditNombreOferta->maxLength()).toStdString();
}

void LoanEntryForm::SuggestOfferName(const std::string& name) { EditNombreOferta->setText(Q(name)); }

void LoanEntryForm::LoadOffer(const loan::Simulation& offer) { SetForm(offer.form); }

void LoanEntryForm::ShowPinState(const loan::SimulatorDocument& document) {
  ButtonAnadirOferta->setEnabled(document.CanPin());
}

void LoanEntryForm::ButtonAnadirAmortizacionClick(QObject*) {
  AddRepaymentRow({});
  const int row = TablaAmortizaciones->rowCount() - 1;
  TablaAmortizaciones->setCurrentCell(row, 0);
  TablaAmortizaciones->setFocus();
  TablaAmortizaciones->editItem(TablaAmortizaciones->item(row, 0));
}

void LoanEntryForm::ButtonQuitarAmortizacionClick(QObject*) {
  int row = TablaAmortizaciones->currentRow();
  if (row < 0) row = TablaAmortizaciones->rowCount() - 1;
  if (row >= 0) TablaAmortizaciones->removeRow(row);
}

void LoanEntryForm::FollowRateKind() {
  const bool variable = !RadioFijo->isChecked();
  for (QWidget* field : std::initializer_list<QWidget*>{LabelDiferencial, EditDiferencial, LabelEuribor, EditEuribor,
                                                        LabelRevision, ComboRevision, LabelMesesIniciales,
                                                        EditMesesIniciales})
    field->setEnabled(variable);
}

void LoanEntryForm::AddRepaymentRow(const RepaymentRow& row) {
  const int at = TablaAmortizaciones->rowCount();
  TablaAmortizaciones->insertRow(at);
  TablaAmortizaciones->setItem(at, 0, new QTableWidgetItem(Q(row.month)));
  TablaAmortizaciones->setItem(at, 1, new QTableWidgetItem(Q(row.amount)));
  TablaAmortizaciones->setItem(
      at, 2, new QTableWidgetItem(QString::fromUtf8(row.mode == RepaymentMode::kReduceTerm ? kReduceTerm : kReducePayment)));
  for (int c = 0; c < 2; ++c) TablaAmortizaciones->item(at, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void LoanEntryForm::Refuse(const loan::LoanFormError& error) {
  const std::pair<LoanField, QWidget*> fields[] = {
      {LoanField::kCapital, EditCapital},
      {LoanField::kTermYears, EditPlazo},
      {LoanField::kTermMonths, EditPlazo},
      {LoanField::kTin, EditTin},
      {LoanField::kGrace, EditCarencia},
      {LoanField::kSpread, EditDiferencial},
      {LoanField::kEuribor, EditEuribor},
      {LoanField::kRevision, ComboRevision},
      {LoanField::kInitialMonths, EditMesesIniciales},
      {LoanField::kOpeningFee, EditApertura},
      {LoanField::kUpfrontCosts, EditGastos},
      {LoanField::kYearlyInsurance, EditSeguro},
      {LoanField::kRepayment, TablaAmortizaciones},
      {LoanField::kRepaymentFee, EditComision},
  };
  QWidget* field = TablaAmortizaciones;
  for (const auto& [which, widget] : fields)
    if (which == error.field) field = widget;
  // The field as its label names it; a repayment by its row as well.
  QString name = field->accessibleName();
  if (field == TablaAmortizaciones) name += QStringLiteral(", fila %1").arg(error.row + 1);
  ShowMessage(ErrorBoxText(ToCp1252(name + QStringLiteral(": ") + Q(error.message))));
  if (field == TablaAmortizaciones) TablaAmortizaciones->setCurrentCell(std::max(0, error.row), 0);
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  ScrollDatos->ensureWidgetVisible(field);
}

void LoanEntryForm::RefuseName(const std::string& why, QWidget* field) {
  ShowMessage(ErrorBoxText(ToCp1252(EditNombreOferta->accessibleName() + QStringLiteral(": ") + Q(why))));
  if (field == nullptr) field = EditNombreOferta;
  field->setFocus();
  if (field == EditNombreOferta) EditNombreOferta->selectAll();
}

}  // namespace hipoteca

// The meta-object code of the header's classes, compiled here with the
// rest of the module rather than as a file of its own.
#include "moc_entry_form.cpp"
