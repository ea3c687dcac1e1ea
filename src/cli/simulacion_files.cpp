#include "cli/simulacion_files.h"

#include <QApplication>
#include <QDate>

#include "cli/with_qt.h"
#include "report/loan_chart_data.h"
#include "simulator/loan_chart_view.h"
#include "simulator/loan_report_pdf.h"

namespace hipoteca {

namespace {

// The chart of a single loan: its balance and its payment's split.
LoanChart ChartOf(const loan::Offer& loan) {
  const NamedLoan named{loan.name, &loan.result};
  return BuildLoanChart({named}, named);
}

}  // namespace

std::optional<std::string> WriteLoanPdfFile(const loan::Offer& loan, const std::string& path) {
  return WithQt<QApplication>([&] { WriteLoanReportPdf({&loan}, ChartOf(loan), QDate::currentDate(), path); });
}

std::optional<std::string> WriteLoanChartFile(const loan::Offer& loan, const std::string& path) {
  return WithQt<QApplication>([&] { WriteLoanChartImage(ChartOf(loan), path); });
}

}  // namespace hipoteca
