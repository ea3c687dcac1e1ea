// SPDX-License-Identifier: GPL-3.0-or-later
// A result grid: text cells by column and row, as the panels show them.
//
// Columns and rows count from 0; row 0 is the fixed header row and column 0
// the fixed header column. Setting a cell never changes the row count. A cell
// outside the row count keeps its text but is not part of the table (not
// shown, exported or printed). A row count below 1 is taken as 1, and setting
// it to 1 turns row 0 into an ordinary row for good.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hipoteca {

class Grid {
 public:
  Grid(int col_count, int row_count);

  int ColCount() const { return col_count_; }
  int RowCount() const { return row_count_; }
  // False once the row count has been set to 1 (or less).
  bool HasFixedRow() const { return fixed_row_; }

  // Counts above the largest the grid can hold are the caller's to refuse;
  // the table builders never ask for more than a few million rows.
  void SetRowCount(std::int64_t rows);

  // The text of a cell, empty when never set. Rows outside the row count
  // still answer with the text they keep.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);

  // How many rows keep text (the largest row count ever set, or the last row
  // written beyond it): cells at or beyond this row are empty.
  int StoredRows() const { return static_cast<int>(cells_.size() / static_cast<std::size_t>(col_count_)); }

 private:
  int col_count_;
  int row_count_;
  bool fixed_row_ = true;
  std::vector<std::string> cells_;  // row-major, StoredRows() rows
};

}  // namespace hipoteca
