// SPDX-License-Identifier: GPL-3.0-or-later
// hipoteca-informe --imprimir: the panel on the default printer, printed as
// the window's "Imprimir Lengüeta Activa." prints it. Built only with Qt.
#pragma once

#include <optional>
#include <string>

#include "report/panel.h"

namespace hipoteca {

// Starts Qt for the time of the job (on the offscreen platform,
// whatever QT_QPA_PLATFORM names) and prints one job. On failure, the text the
// error box would show, in code page 1252.
std::optional<std::string> PrintOnDefaultPrinter(const PanelSnapshot& panel);

// hipoteca-informe --pdf: the same pages as a PDF file, as the window's
// "Exportar Lengüeta Activa a PDF…" writes them after a fresh start (the
// default printer font). No printer is looked for.
std::optional<std::string> WritePdfFile(const PanelSnapshot& panel, const std::string& path);

}  // namespace hipoteca
