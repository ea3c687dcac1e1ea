// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simulador/summary_view.h"

#include <string>

#include "loan/loan_report.h"
#include "platform/text.h"

namespace hipoteca {

namespace {

const char* const kNoResult = "Escriba los datos del préstamo y pulse <b>Calcular</b>.";

}  // namespace

LoanSummaryView::LoanSummaryView(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  Show(nullptr);
}

void LoanSummaryView::Show(const loan::Offer* offer) {
  if (offer == nullptr) {
    LabelResumen->setText(QString::fromUtf8(kNoResult));
    return;
  }
  // Two columns of captioned figures, the first half of the lines on the left.
  const loan::CaptionedValues lines = loan::LoanSummaryLines(offer->result.summary);
  const std::size_t rows = (lines.size() + 1) / 2;
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
  for (std::size_t r = 0; r < rows; ++r) {
    html += QStringLiteral("<tr>");
    for (const std::size_t k : {r, r + rows}) {
      if (k > r) html += QStringLiteral("<td width=\"24\"></td>");
      if (k >= lines.size()) continue;
      html += QStringLiteral("<td>%1</td><td align=\"right\"><b>%2</b></td>")
                  .arg(QString::fromStdString(lines[k].first).toHtmlEscaped(),
                       QString::fromStdString(lines[k].second).toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table>");
  for (const loan::SkippedRepayment& skipped : offer->result.skipped)
    html +=
        QStringLiteral("<p>%1</p>").arg(QString::fromStdString(loan::SkippedRepaymentText(skipped)).toHtmlEscaped());
  // A figure too long for its place wraps in it: the window never grows
  // wider than the screen.
  LabelResumen->setText(BreakableFigures(html));
}

}  // namespace hipoteca

// The meta-object code of the header's classes, compiled here with the
// rest of the module rather than as a file of its own.
#include "moc_summary_view.cpp"
