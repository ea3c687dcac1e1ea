#include "platform/pdf_export.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>

#include "platform/print_panel.h"
#include "platform/printer.h"
#include "platform/sink_device.h"
#include "report/replacing_file.h"

namespace hipoteca {

QPageLayout PdfPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Point);
}

void WritePanelPdf(const PanelSnapshot& panel, const QFont& font, const std::string& path) {
  ReplacingFile file(path);
  {
    SinkDevice device(file);
    QPdfWriter pdf(&device);
    pdf.setResolution(kPdfResolution);
    pdf.setPageLayout(PdfPageLayout());
    pdf.setCreator(QStringLiteral("Hipoteca"));
    TPrinter printer(pdf);
    printer.Canvas().Font = font;
    PrintPanel(printer, panel);
  }
  file.Commit();
}

}  // namespace hipoteca
