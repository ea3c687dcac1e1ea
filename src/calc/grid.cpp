// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/grid.h"

#include <algorithm>
#include <cassert>

namespace hipoteca {

namespace {
const std::string kEmpty;
}

Grid::Grid(int col_count, int row_count) : col_count_(col_count), row_count_(1) {
  assert(col_count > 0);
  SetRowCount(row_count);
}

void Grid::SetRowCount(std::int64_t rows) {
  if (rows <= 1) {
    row_count_ = 1;
    fixed_row_ = false;
    return;
  }
  assert(rows <= 0x7fffffff);
  row_count_ = static_cast<int>(rows);
  // Rows beyond the old storage start empty; rows beyond the new count keep
  // their texts, hidden, until a later count shows them again.
  if (row_count_ > StoredRows()) cells_.resize(static_cast<std::size_t>(row_count_) * static_cast<std::size_t>(col_count_));
}

const std::string& Grid::Cell(int col, int row) const {
  if (col < 0 || col >= col_count_ || row < 0 || row >= StoredRows()) return kEmpty;
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(col_count_) + static_cast<std::size_t>(col)];
}

void Grid::SetCell(int col, int row, std::string text) {
  assert(col >= 0 && col < col_count_ && row >= 0);
  if (row >= StoredRows()) cells_.resize((static_cast<std::size_t>(row) + 1) * static_cast<std::size_t>(col_count_));
  cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(col_count_) + static_cast<std::size_t>(col)] = std::move(text);
}

}  // namespace hipoteca
