// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simulador/exports.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <vector>

#include "chart/panel_chart.h"
#include "loan/loan_report.h"
#include "platform/progress.h"
#include "report/loan_chart_data.h"
#include "report/replacing_file.h"
#include "report/saving_failure.h"
#include "simulator/loan_report_pdf.h"

namespace hipoteca {

SimulatorExports::SimulatorExports(QWidget* window)
    : SaveDialogCsv(new SaveDialog(window)),
      SaveDialogPdf(new SaveDialog(window)),
      SaveDialogImagen(new SaveDialog(window)) {
  SaveDialogCsv->FileName = QStringLiteral("simulacion.csv");
  SaveDialogCsv->DefaultExt = QStringLiteral("csv");
  SaveDialogPdf->FileName = QStringLiteral("simulacion.pdf");
  SaveDialogPdf->DefaultExt = QStringLiteral("pdf");
  SaveDialogImagen->FileName = QStringLiteral("grafico-simulacion.png");
  SaveDialogImagen->DefaultExt = QStringLiteral("png");
}

void SimulatorExports::ExportCsv(const loan::SimulatorDocument& document) {
  if (!document.Current() || exporting_) return;
  const QScopedValueRollback<bool> exporting(exporting_, true);
  SaveDialogCsv->Filter = QStringLiteral("Archivos CSV|*.csv");
  if (!SaveDialogCsv->Execute()) return;
  const std::string csv = loan::LoanCsv(document.Current()->offer.result);
  SaveInSpanish(SaveDialogCsv->FileName,
                [&] { WriteWholeFile(QFile::encodeName(SaveDialogCsv->FileName).toStdString(), csv); });
}

void SimulatorExports::ExportPdf(const loan::SimulatorDocument& document) {
  if (!document.Current() || exporting_) return;
  const QScopedValueRollback<bool> exporting(exporting_, true);
  SaveDialogPdf->Filter = QStringLiteral("Documentos PDF|*.pdf");
  if (!SaveDialogPdf->Execute()) return;
  // The offers compared, or the result on show when there are none, copied
  // as they stand: the report reads these, whatever the window does while
  // it is written. The chart splits the payment of the one on show, or of
  // the first.
  std::vector<loan::Offer> copies;
  for (const loan::Simulation& s : document.Offers()) copies.push_back(s.offer);
  if (copies.empty()) copies.push_back(document.Current()->offer);
  const std::size_t split_index = document.CurrentOffer() >= 0 ? static_cast<std::size_t>(document.CurrentOffer()) : 0;
  std::vector<const loan::Offer*> offers;
  std::vector<NamedLoan> balances;
  for (const loan::Offer& offer : copies) {
    offers.push_back(&offer);
    balances.push_back({offer.name, &offer.result});
  }
  const LoanChart chart = BuildLoanChart(balances, balances.at(split_index));
  WorkProgress progress(QStringLiteral("Exportando a PDF"));
  SaveInSpanish(SaveDialogPdf->FileName, [&] {
    WriteLoanReportPdf(offers, chart, QDate::currentDate(), QFile::encodeName(SaveDialogPdf->FileName).toStdString(),
                       &progress);
  });
}

void SimulatorExports::SaveChartImage(PanelChartView& chart) {
  if (exporting_) return;
  const QScopedValueRollback<bool> exporting(exporting_, true);
  SaveDialogImagen->Filter = QStringLiteral("Imagen PNG|*.png|Imagen SVG|*.svg");
  if (!SaveDialogImagen->Execute()) return;
  SaveInSpanish(SaveDialogImagen->FileName, [&] {
    hipoteca::SaveChartImage(
        chart, SaveDialogImagen->FileName,
        SaveDialogImagen->FilterIndex == 1 ? PanelChartView::ImageFormat::kSvg : PanelChartView::ImageFormat::kPng);
  });
}

void SimulatorExports::SaveInSpanish(const QString& path, const std::function<void()>& save) {
  // The file by the name the person gave it in the dialog, without its folder.
  SaveTellingFailuresInSpanish(QFileInfo(path).fileName().toStdString(), save);
}

}  // namespace hipoteca
