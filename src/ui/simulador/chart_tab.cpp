// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simulador/chart_tab.h"

#include "platform/text.h"
#include "simulator/loan_chart_view.h"

namespace hipoteca {

namespace {

const char* const kLoanChartHoverHint = "Pase el ratón por el gráfico para ver las cifras del mes más cercano.";

}  // namespace

LoanChartTab::LoanChartTab(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  connect(ButtonGuardarImagen, &QPushButton::clicked, this, &LoanChartTab::SaveImageRequested);
  connect(GraficoPrestamo, &PanelChartView::RowHovered, this, [this](const QString& caption) {
    LabelGrafico->setText(caption.isEmpty() ? QString::fromUtf8(kLoanChartHoverHint) : BreakableFigures(caption));
  });
}

void LoanChartTab::Show(const std::vector<NamedLoan>& balances, const std::optional<NamedLoan>& split) {
  chart_ = BuildLoanChart(balances, split);
  ShowLoanChart(*GraficoPrestamo, chart_);
  LabelGrafico->setText(QString::fromUtf8(kLoanChartHoverHint));
}

}  // namespace hipoteca

// The meta-object code of the header's classes, compiled here with the
// rest of the module rather than as a file of its own.
#include "moc_chart_tab.cpp"
