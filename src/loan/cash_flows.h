// SPDX-License-Identifier: GPL-3.0-or-later
// What a borrower pays and when: the dated cash flows that the TAE
// discounts, in whole months from the signing (month 0).
#pragma once

#include <vector>

#include "loan/money.h"

namespace hipoteca::loan {

struct CashFlow {
  int month = 0;     // 0 at the signing, then 1, 2, … for each month's payment
  Cents amount = 0;  // paid by the borrower, never negative
  bool operator==(const CashFlow&) const = default;
};

using CashFlows = std::vector<CashFlow>;

}  // namespace hipoteca::loan
