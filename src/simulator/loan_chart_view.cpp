#include "simulator/loan_chart_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QLegend>
#include <QLocale>

namespace hipoteca {

void ShowLoanChart(PanelChartView& view, const LoanChart& chart) {
  view.chart()->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
  view.chart()->setLocalizeNumbers(true);
  // Offers' names may be long: a legend entry cut short shows it whole on
  // the pointer.
  view.chart()->legend()->setShowToolTips(true);
  view.SetChart(chart.data, &chart.figures);
}

void WriteLoanChartImage(const LoanChart& chart, const std::string& path) {
  // A view laid out at its size but never put on a screen.
  PanelChartView view;
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.resize(kLoanChartImageSize);
  view.show();
  ShowLoanChart(view, chart);
  QCoreApplication::processEvents();
  SaveChartImage(view, QFile::decodeName(QByteArray::fromStdString(path)));
}

}  // namespace hipoteca
