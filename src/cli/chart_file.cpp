#include "cli/chart_file.h"

#include <QApplication>
#include <QFile>

#include "chart/panel_chart.h"
#include "cli/with_qt.h"
#include "ui/grafico.h"

namespace hipoteca {

std::optional<std::string> WriteChartFile(const PanelSnapshot& panel, const std::string& path) {
  return WithQt<QApplication>([&] {
    // The window itself, laid out at its designed size but never put on a
    // screen, so the image is the one the window would save.
    TForm3 form;
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    QCoreApplication::processEvents();
    form.ShowPanel(panel);
    QCoreApplication::processEvents();
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    SaveChartImage(*form.Chart1, name, ImageFormatOf(name));
  });
}

}  // namespace hipoteca
