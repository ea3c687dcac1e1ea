// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simulador/month_table_view.h"

#include <string>
#include <vector>

#include "calc/cp1252.h"
#include "loan/loan_report.h"
#include "platform/string_grid.h"

namespace hipoteca {

MonthTableView::MonthTableView(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  const std::vector<std::string>& headings = loan::LoanTableHeadings();
  for (std::size_t c = 0; c < headings.size(); ++c)
    GridCuadro->Data().SetCell(static_cast<int>(c), 0, Utf8ToCp1252(headings[c]));
}

void MonthTableView::Show(const loan::Offer* offer) {
  GridUpdate update(*GridCuadro);
  Grid& grid = update.Data();
  if (offer == nullptr) {
    grid.SetRowCount(2);
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCell(c, 1, std::string());
    return;
  }
  const std::vector<loan::MonthRow>& rows = offer->result.rows;
  grid.SetRowCount(static_cast<std::int64_t>(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string> cells = loan::LoanTableCells(rows[r]);
    for (std::size_t c = 0; c < cells.size(); ++c)
      grid.SetCell(static_cast<int>(c), static_cast<int>(r) + 1, Utf8ToCp1252(cells[c]));
  }
}

}  // namespace hipoteca

// The meta-object code of the header's classes, compiled here with the
// rest of the module rather than as a file of its own.
#include "moc_month_table_view.cpp"
