// SPDX-License-Identifier: GPL-3.0-or-later
// A panel of any shape for the report harnesses: any tab index, captions,
// entries, summary and cell texts, and any row count the grid allows
// (1 included, which drops the fixed row).
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <memory>

#include "calc/grid.h"
#include "report/panel.h"

namespace hipoteca {

struct RandomPanel {
  std::unique_ptr<Grid> grid;
  PanelSnapshot snapshot;
};

inline RandomPanel MakeRandomPanel(FuzzedDataProvider& in, int max_rows) {
  RandomPanel p;
  const int cols = in.ConsumeIntegralInRange(1, 9);
  p.grid = std::make_unique<Grid>(cols, in.ConsumeIntegralInRange(1, max_rows));
  p.snapshot.tab_index = in.ConsumeIntegralInRange(-1, 3);
  for (std::string& caption : p.snapshot.captions) caption = in.ConsumeRandomLengthString(30);
  for (std::string& entry : p.snapshot.entries) entry = in.ConsumeRandomLengthString(30);
  p.snapshot.summary = in.ConsumeRandomLengthString(80);
  // Cells anywhere, also beyond the row count set last.
  const int cells = in.ConsumeIntegralInRange(0, 4 * max_rows);
  for (int k = 0; k < cells && in.remaining_bytes() > 0; ++k) {
    const int col = in.ConsumeIntegralInRange(0, cols - 1);
    const int row = in.ConsumeIntegralInRange(0, max_rows);
    p.grid->SetCell(col, row, in.ConsumeRandomLengthString(24));
  }
  if (in.ConsumeBool()) p.grid->SetRowCount(in.ConsumeIntegralInRange<std::int64_t>(-3, max_rows));
  p.snapshot.grid = p.grid.get();
  return p;
}

}  // namespace hipoteca
