// SPDX-License-Identifier: GPL-3.0-or-later
// The loan simulator's chart, read from the loans' months: the outstanding
// balance of each loan month by month as lines, and one loan's payment split
// into interest and capital as bands stacked on a second axis; with the
// table of exact figures that hovering shows, month by month.
//
//   BuildLoanChart({{"Oferta A", &a}, {"Oferta B", &b}}, NamedLoan{"Oferta A", &a})
//     subtitle  "Intereses y capital de la cuota: Oferta A"
//     series    "Intereses", "Capital"   bands, the capital's on the interest's,
//                                         right axis
//               "Oferta A", "Oferta B"   the balances as lines, left axis
//     x         1 … the last month of the longest loan; a loan that ended
//               earlier has gaps from then on
//     RowCaption(figures, 61) ->
//       "Mes: 61   Pendiente (Oferta A): 120.345,67 €   Pendiente (Oferta B): …
//        Cuota (Oferta A): 760,03 €   Intereses: 450,10 €   Capital: 309,93 €"
//
// A loan without a name (the command's single one) has no subtitle, its
// line is "Pendiente" and its columns "Pendiente" and "Cuota".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/grid.h"
#include "loan/simulation.h"
#include "report/chart_data.h"

namespace hipoteca {

struct NamedLoan {
  std::string name;  // UTF-8; may be empty
  const loan::LoanResult* result = nullptr;
};

struct LoanChart {
  ChartData data;
  // Code page 1252, as the grid holds texts: row 0 the headings, row m the
  // figures of month m. data.grid_rows points into it.
  Grid figures{1, 1};
};

LoanChart BuildLoanChart(const std::vector<NamedLoan>& balances, const std::optional<NamedLoan>& split);

}  // namespace hipoteca
