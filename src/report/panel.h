// SPDX-License-Identifier: GPL-3.0-or-later
// What the reports read of a panel: its captions and entry texts as they
// stand on screen, the summary label and the grid.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/grid.h"

namespace hipoteca {

// Tabs of the main window, as TabControl1.TabIndex numbers them.
inline constexpr int kPaymentTab = 0, kScheduleTab = 1, kCompoundTab = 2;

struct PanelSnapshot {
  int tab_index = kPaymentTab;          // any other value gives an empty report
  std::array<std::string, 3> captions;  // the three entry labels' captions
  std::array<std::string, 3> entries;   // the three entry texts, as typed
  std::string summary;                  // Label11 (schedule panel only)
  const Grid* grid = nullptr;           // the panel's grid; unused for other tabs
};

// The fixed texts of a panel's reports: the file's title, the printed title
// (the first panel's is in capitals on paper) and the table's caption.
struct ReportTexts {
  std::string_view file_title;
  std::string_view printed_title;
  std::string_view table_caption;
};

// Null for a tab index that names no panel.
const ReportTexts* ReportTextsOf(int tab_index);

// The designed captions of a panel's three entry labels; on the schedule
// panel the third follows the chosen term unit.
std::array<std::string, 3> DesignCaptions(int tab_index, bool months = false);

}  // namespace hipoteca
