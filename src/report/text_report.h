// SPDX-License-Identifier: GPL-3.0-or-later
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

// The report for a UTF-8 terminal or text tool: the bytes written to it
// (code page 1252, CR LF line ends) go on to `target` as UTF-8 with LF line
// ends. Only a CR directly followed by LF is a line end; any other CR stays.
// Check() is passed on, so the failure points stay where they were.
//
//   Write("Cuant\xED" "a:5\r\n")          -> target gets "Cuantía:5\n"
//   Write("a\rb\r"); Write("\n"); Finish() -> target gets "a\rb", "\n"
//   Write("a\r"); Finish()                -> target gets "a", "\r"
//
// A CR that ends a write waits for the next one; Finish() writes it out if
// the report ends there.
class Utf8LineSink : public ReportSink {
 public:
  explicit Utf8LineSink(ReportSink& target) : target_(target) {}
  void Write(std::string_view bytes) override;
  void Check() override { target_.Check(); }
  void Finish();

 private:
  ReportSink& target_;
  bool held_cr_ = false;
  std::string lines_;  // the bytes of one write, its line ends made LF
};

// An unknown tab index writes nothing.
void WriteTextReport(const PanelSnapshot& panel, std::int32_t width, std::string_view separator,
                     ReportSink& sink);

// The whole report as bytes.
std::string ComposeTextReport(const PanelSnapshot& panel, std::int32_t width,
                              std::string_view separator);

}  // namespace hipoteca
