// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/chart_file.h"

#include <QApplication>
#include <QFile>

#include "chart/panel_chart.h"
#include "cli/with_qt.h"
#include "ui/grafico.h"

namespace hipoteca {

namespace {

// The memory a chart takes beyond the table, from runs under a limit with
// room to spare: Qt with its fonts, the painting thread and the image, and
// the chart's figures (for a schedule 36 bytes a row).
std::size_t ChartMemory(const PanelSnapshot& panel) {
  return (std::size_t{32} << 20) + static_cast<std::size_t>(panel.grid->RowCount()) * 64;
}

}  // namespace

std::optional<std::string> WriteChartFile(const PanelSnapshot& panel, const std::string& path) {
  return WithQt<QApplication>(ChartMemory(panel), [&] {
    // The window itself, laid out at its designed size but never put on a
    // screen, so the image is the one the window would save.
    TForm3 form;
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    QCoreApplication::processEvents();
    form.ShowPanel(panel);
    QCoreApplication::processEvents();
    // The name's bytes as given: a name that is not UTF-8 would not come
    // back whole from a QString. Its ending alone, plain ASCII, tells the
    // format.
    WriteChartImage(*form.Chart1, path, ImageFormatOf(QFile::decodeName(QByteArray::fromStdString(path))));
  });
}

}  // namespace hipoteca
