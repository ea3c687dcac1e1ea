// libFuzzer target: any bytes as entry texts must neither crash nor trip a
// sanitizer in the conversions, the three tables or the text report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/extended.h"
#include "calc/numtext.h"
#include "calc/tables.h"
#include "report/text_report.h"

using namespace hipoteca;

namespace {

// Long terms are correct but slow; the fuzzer looks for crashes, not patience.
bool ShortTerm(std::string_view text) {
  const std::int32_t n = ParseInteger(text).value;
  return n > -5000 && n < 5000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  // Three texts separated by '\n'; a fourth part, if any, is the separator.
  std::string_view parts[4];
  std::size_t start = 0;
  for (int k = 0; k < 4; ++k) {
    const std::size_t end = k == 3 ? all.size() : std::min(all.find('\n', start), all.size());
    parts[k] = start <= all.size() ? all.substr(start, end - start) : std::string_view();
    start = end + 1;
  }
  try {
    const ParsedReal real = ParseReal(parts[0]);
    const std::int32_t width = ParseInteger(parts[1]).value;
    FormatFixed(real.value, width, static_cast<int>(static_cast<std::uint32_t>(width) % 300));
    FormatInteger(width, width);
  } catch (const FloatError&) {
  }
  if (!ShortTerm(parts[2])) return 0;
  const std::int32_t width = ParseInteger(parts[3]).value % 64;
  Grid payment(kPaymentCols, kPaymentRows), schedule(kScheduleCols, kScheduleRows),
      compound(kCompoundCols, kCompoundRows);
  std::string summary;
  try {
    BuildPaymentTable(parts[0], parts[1], parts[2], payment);
  } catch (const FloatError&) {
  }
  try {
    BuildSchedule(parts[0], parts[1], parts[2], size % 2 == 0, size % 3 == 0, schedule, summary);
  } catch (const FloatError&) {
  }
  try {
    BuildCompoundTable(parts[0], parts[1], parts[2], compound);
  } catch (const FloatError&) {
  }
  PanelSnapshot panel;
  panel.tab_index = kScheduleTab;
  panel.summary = summary;
  panel.grid = &schedule;
  ComposeTextReport(panel, width, parts[3]);
  return 0;
}
