// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the table tests: a grid's rows as trimmed cell texts, and
// running a builder that is expected to stop with a floating-point error.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/extended.h"
#include "calc/grid.h"

namespace hipoteca {

inline std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

inline std::vector<std::string> Row(const Grid& grid, int row) {
  std::vector<std::string> cells;
  for (int col = 0; col < grid.ColCount(); ++col) cells.push_back(Trim(grid.Cell(col, row)));
  return cells;
}

// The message of the FloatError the call throws, or "no error".
inline std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const FloatError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace hipoteca
