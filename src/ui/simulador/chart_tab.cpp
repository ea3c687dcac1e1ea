// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simulador/chart_tab.h"

#include <optional>
#include <vector>

#include "platform/text.h"
#include "simulator/loan_chart_view.h"

namespace hipoteca {

namespace {

const char* const kLoanChartHoverHint = "Pase el ratón por el gráfico para ver las cifras del mes más cercano.";

// What the chart calls a result not pinned yet, which has no name of its own.
const char* const kUnpinnedResult = "Resultado actual";

}  // namespace

LoanChartTab::LoanChartTab(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  connect(ButtonGuardarImagen, &QPushButton::clicked, this, &LoanChartTab::SaveImageRequested);
  connect(GraficoPrestamo, &PanelChartView::RowHovered, this, [this](const QString& caption) {
    LabelGrafico->setText(caption.isEmpty() ? QString::fromUtf8(kLoanChartHoverHint) : BreakableFigures(caption));
  });
}

void LoanChartTab::Show(const loan::SimulatorDocument& document) {
  std::vector<NamedLoan> balances;
  for (const loan::Simulation& s : document.Offers()) balances.push_back({s.offer.name, &s.offer.result});
  std::optional<NamedLoan> split;
  if (const auto& current = document.Current()) {
    // A result not pinned is drawn as a pinned one is: its balance beside
    // the offers', its bands under a title.
    split = NamedLoan{document.CurrentOffer() >= 0 ? current->offer.name : kUnpinnedResult, &current->offer.result};
    if (document.CurrentOffer() < 0) balances.push_back(*split);
  }
  chart_ = BuildLoanChart(balances, split);
  ShowLoanChart(*GraficoPrestamo, chart_);
  LabelGrafico->setText(QString::fromUtf8(kLoanChartHoverHint));
}

}  // namespace hipoteca

// The meta-object code of the header's classes, compiled here with the
// rest of the module rather than as a file of its own.
#include "moc_chart_tab.cpp"
