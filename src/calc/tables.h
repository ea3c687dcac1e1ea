// SPDX-License-Identifier: GPL-3.0-or-later
// The three result tables: from a panel's entry texts to the cell texts of
// its grid, with every order of operations and every store into single or
// double that the figures depend on.
//
// Each builder returns the message to show when the entries are refused
// (missing data, a term too long) and nothing when the table is complete.
// A floating-point error throws FloatError where it arises; the cells (and
// summary lines) written before it stay, as they do on screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/grid.h"

namespace hipoteca {

// The designed shapes of the three grids.
inline constexpr int kPaymentCols = 8, kPaymentRows = 12;
inline constexpr int kScheduleCols = 4, kScheduleRows = 12;
inline constexpr int kCompoundCols = 2, kCompoundRows = 12;

// Payment comparison: seven amounts 500000 apart (header row) against eleven
// rates a quarter point apart (header column); cell (0, 0) is never written
// and the row count never changes.
//   BuildPaymentTable("100000", "5", "25", g): g.Cell(1, 1) == "     585"
std::optional<std::string> BuildPaymentTable(std::string_view amount, std::string_view rate,
                                             std::string_view years, Grid& grid);

// Amortization schedule. `summary` is the text of the summary label: it is
// replaced by "Recibo Mensual: ..." and then extended line by line (CR LF
// between lines), so an error part-way leaves the lines written so far.
//   BuildSchedule("1000", "12", "1", /*months=*/true, /*decimals=*/true, g, s):
//   s == "Recibo Mensual: 1010.00\r\nTotal a Pagar: 1010.00\r\nTotal Intereses: 10.00"
std::optional<std::string> BuildSchedule(std::string_view amount, std::string_view rate,
                                         std::string_view term, bool months, bool decimals,
                                         Grid& grid, std::string& summary);

// Compound interest: one row per year with the capital and all interest so far.
//   BuildCompoundTable("1000", "7", "3", g): g.Cell(1, 3) == "           1225"
std::optional<std::string> BuildCompoundTable(std::string_view capital, std::string_view rate,
                                              std::string_view years, Grid& grid);

// The caption of the schedule's term field for the chosen unit.
std::string_view TermCaption(bool months);

}  // namespace hipoteca
