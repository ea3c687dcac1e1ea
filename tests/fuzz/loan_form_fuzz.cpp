// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the simulator window's fields: any texts in any field
// and table row, products ticked or not, as the window hands them over.
// ReadLoanForm reads them or refuses them; a refusal in the window's words
// (WindowRefusal) is never empty, speaks of no option of the command nor of
// an option's grammar (the user's own text aside, which a message may
// quote), and names a row and a cell that the table has. What an amount
// field says it reads is told for any text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "loan/form_messages.h"
#include "loan/loan_form.h"

using namespace hipoteca::loan;

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}

std::string Text(FuzzedDataProvider& data, std::size_t most = 24) { return data.ConsumeRandomLengthString(most); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  LoanForm form;
  form.capital = Text(data);
  form.term = Text(data);
  form.term_in_months = data.ConsumeBool();
  form.grace = Text(data);
  form.kind = static_cast<RateKind>(data.ConsumeIntegralInRange(0, 2));
  form.tin = Text(data);
  form.spread = Text(data);
  form.euribor = Text(data);
  form.revision_months = data.PickValueInArray({1, 3, 6, 12, 5});
  form.initial_months = Text(data);
  form.euribor_at_signing = Text(data);
  form.highest_euribor = Text(data);
  form.opening_fee = Text(data);
  form.opening_fee_minimum = Text(data);
  form.upfront_costs = Text(data);
  form.yearly_insurance = Text(data);
  form.monthly_cost = Text(data);
  for (int k = data.ConsumeIntegralInRange(0, 10); k > 0; --k)
    form.bonuses.push_back({Text(data, 48), Text(data), Text(data), data.ConsumeBool()});
  for (int k = data.ConsumeIntegralInRange(0, 5); k > 0; --k)
    form.repayments.push_back(
        {Text(data), Text(data), data.ConsumeBool() ? RepaymentMode::kReduceTerm : RepaymentMode::kReducePayment});
  form.repayment_fee = Text(data);

  (void)AmountReadingTip(form.capital);
  const auto read = ReadLoanForm(form);
  const auto* error = std::get_if<LoanFormError>(&read);
  if (error == nullptr) return 0;
  const FormRefusal refusal = WindowRefusal(form, *error);
  Check(!refusal.message.empty(), "empty message");
  // The user's own text, quoted, aside.
  std::string words = refusal.message;
  const std::size_t open = words.find('"'), close = words.rfind('"');
  if (open != std::string::npos && close > open) words.erase(open, close - open + 1);
  for (const char* command : {"--", "MES:", "NOMBRE:", ":cuota", ":plazo", "COSTE_ANUAL"})
    Check(words.find(command) == std::string::npos, "a command's word in the window");
  const bool repayment = refusal.field == LoanField::kRepayment, bonus = refusal.field == LoanField::kBonus;
  const std::size_t rows = repayment ? form.repayments.size() : bonus ? form.bonuses.size() : 0;
  Check(refusal.row < static_cast<int>(rows), "a row past the table");
  Check(refusal.row >= -1 && refusal.column >= -1 && refusal.column <= (repayment ? 1 : bonus ? 2 : -1),
        "a cell the table has not");
  return 0;
}
