// The text report: a panel written as fixed-width lines in code page 1252,
// each ended by CR LF.
//
//   head: title, empty, three caption lines (caption then entry text), empty
//         [schedule: the summary label's text], table caption, empty
//   grid: rows 0 .. RowCount-1, each cell right-aligned in `width` (never
//         cut), cells joined by `separator`.
//
//   width 6, separator "|", cells "A", "", "12345678":
//     "     A|      |12345678\r\n"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/panel.h"

namespace hipoteca {

// Where the report's bytes go. Check() is called at each point where a file
// failure must end the report: after each whole head line, after each cell
// with its leading blanks, after each separator and after each grid line's
// end. A sink that has failed throws from Check().
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  virtual void Check() {}
};

// An unknown tab index writes nothing.
void WriteTextReport(const PanelSnapshot& panel, std::int32_t width, std::string_view separator,
                     ReportSink& sink);

// The whole report as bytes.
std::string ComposeTextReport(const PanelSnapshot& panel, std::int32_t width,
                              std::string_view separator);

}  // namespace hipoteca
