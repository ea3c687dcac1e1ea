// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the three panels' builders: any entry texts and terms,
// long ones included, the schedule's two check boxes, then the panel's text
// report. A builder either completes its table, refuses the entries with one
// of its messages, or stops at a floating-point error; nothing else.
//
// Terms cost time, not risk: the builders refuse terms beyond a million
// periods before any work, so the longest input builds one million-row table
// (seconds under the sanitizers). Every term is tried, but inputs with more
// than a few thousand periods get at most a fifth of the run's time: when
// they have had their share, such an input is passed over (and not kept)
// until the short ones have caught up. A single input given on the command
// line always runs.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calc/extended.h"
#include "calc/messages.h"
#include "calc/numtext.h"
#include "calc/tables.h"
#include "report/text_report.h"

using namespace hipoteca;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "%s %s\n", what, detail.c_str());
  std::abort();
}

// Counts the report's bytes; keeps none.
class CountingSink : public ReportSink {
 public:
  void Write(std::string_view bytes) override { size_ += bytes.size(); }
  std::size_t size_ = 0;
};

constexpr std::int64_t kShortTerm = 3000;

using Clock = std::chrono::steady_clock;
const Clock::time_point kStart = Clock::now();
Clock::duration long_terms_time{};

bool LongTermsHadTheirShare() { return long_terms_time * 5 > Clock::now() - kStart; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int tab = in.ConsumeIntegralInRange(0, 2);
  const bool months = in.ConsumeBool(), decimals = in.ConsumeBool();
  const std::int32_t width = in.ConsumeIntegralInRange(-20, 40);
  const std::string separator = in.ConsumeRandomLengthString(4);
  const std::string a = in.ConsumeRandomLengthString(40);
  const std::string b = in.ConsumeRandomLengthString(40);
  const std::string term = in.ConsumeRandomLengthString(40);

  const std::int64_t t = ParseInteger(term).value;
  const std::int64_t periods = tab == kScheduleTab && !months ? 12 * t : t;
  const bool refused = tab != kPaymentTab && periods > kMaxTermRows;
  const bool long_term = periods > kShortTerm && !refused;
  if (long_term && LongTermsHadTheirShare()) return -1;
  const Clock::time_point started = Clock::now();

  Grid grid = tab == kPaymentTab    ? Grid(kPaymentCols, kPaymentRows)
              : tab == kScheduleTab ? Grid(kScheduleCols, kScheduleRows)
                                    : Grid(kCompoundCols, kCompoundRows);
  PanelSnapshot panel;
  panel.tab_index = tab;
  panel.captions = DesignCaptions(tab, months);
  panel.entries = {a, b, term};
  panel.grid = &grid;
  std::optional<std::string> message;
  bool completed = false;
  try {
    switch (tab) {
      case kPaymentTab:
        message = BuildPaymentTable(a, b, term, grid);
        break;
      case kScheduleTab:
        message = BuildSchedule(a, b, term, months, decimals, grid, panel.summary);
        break;
      default:
        message = BuildCompoundTable(a, b, term, grid);
        break;
    }
    completed = !message;
  } catch (const FloatError&) {
  }
  if (message && *message != kMissingData && *message != kScheduleTooLong && *message != kCompoundTooLong)
    Fail("unexpected message", *message);
  if (message && *message != kMissingData && !refused) Fail("refused a term within the limit", term);
  if (completed) {
    const std::int64_t rows = tab == kPaymentTab ? kPaymentRows : std::max<std::int64_t>(periods + 1, 1);
    if (grid.RowCount() != rows) Fail("row count", std::to_string(grid.RowCount()));
    for (int col = 0; col < grid.ColCount(); ++col)
      for (int row = tab == kPaymentTab ? 1 : 0; row < grid.RowCount(); ++row)
        if (grid.Cell(col, row).empty() && (col > 0 || row > 0)) Fail("empty cell", std::to_string(row));
    if (tab == kScheduleTab && panel.summary.find("Total Intereses: ") == std::string::npos) Fail("summary", panel.summary);
  }
  CountingSink sink;
  WriteTextReport(panel, width, separator, sink);
  if (sink.size_ == 0) Fail("empty report");
  if (long_term) long_terms_time += Clock::now() - started;
  return 0;
}
