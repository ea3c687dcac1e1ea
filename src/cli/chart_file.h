// SPDX-License-Identifier: GPL-3.0-or-later
// hipoteca-informe --grafico: the panel's chart as the window "Gráfico"
// draws it at its opening size, written to a PNG or SVG file. Built only
// with Qt.
#pragma once

#include <optional>
#include <string>

#include "report/panel.h"

namespace hipoteca {

// Starts Qt for the time of the drawing (on the offscreen platform,
// whatever QT_QPA_PLATFORM names) and writes the chart, SVG for a name
// ending in ".svg", PNG otherwise. On failure, the text the error box would
// show, in code page 1252.
std::optional<std::string> WriteChartFile(const PanelSnapshot& panel, const std::string& path);

}  // namespace hipoteca
