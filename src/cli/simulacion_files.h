// SPDX-License-Identifier: GPL-3.0-or-later
// hipoteca-informe simulacion --pdf and --grafico: the simulator's PDF
// report and chart of one loan, as the window "Simulador de Hipoteca" writes
// them, with no display. Built only with Qt.
#pragma once

#include <optional>
#include <string>

#include "loan/offer_comparison.h"

namespace hipoteca {

// Each starts Qt for its time on the offscreen platform, once the memory it
// needs is free, and writes the file; on failure, the text the error box
// would show, in code page 1252.
std::optional<std::string> WriteLoanPdfFile(const loan::Offer& loan, const std::string& path);
std::optional<std::string> WriteLoanChartFile(const loan::Offer& loan, const std::string& path);

}  // namespace hipoteca
