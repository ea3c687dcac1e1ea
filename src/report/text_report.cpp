// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/text_report.h"

#include <algorithm>
#include <string>

#include "calc/cp1252.h"

namespace hipoteca {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

class LineWriter {
 public:
  explicit LineWriter(ReportSink& sink) : sink_(sink) {}
  // A head line: its texts and its line end, then the failure check.
  void Line(std::string_view a = {}, std::string_view b = {}) {
    line_.assign(a);
    line_ += b;
    line_ += kLineEnd;
    sink_.Write(line_);
    sink_.Check();
  }

 private:
  ReportSink& sink_;
  std::string line_;
};

void WriteGrid(const Grid& grid, std::int32_t width, std::string_view separator, ReportSink& sink) {
  // Blanks go out in slices, so a huge width never needs a huge buffer.
  static const std::string kBlanks(4096, ' ');
  const int cols = grid.ColCount();
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < cols; ++col) {
      const std::string& text = grid.Cell(col, row);
      std::size_t blanks = width > 0 && static_cast<std::size_t>(width) > text.size()
                               ? static_cast<std::size_t>(width) - text.size()
                               : 0;
      for (; blanks > kBlanks.size(); blanks -= kBlanks.size()) sink.Write(kBlanks);
      sink.Write(std::string_view(kBlanks).substr(0, blanks));
      sink.Write(text);
      sink.Check();
      if (col < cols - 1) {
        sink.Write(separator);
        sink.Check();
      }
    }
    sink.Write(kLineEnd);
    sink.Check();
  }
}

class StringSink : public ReportSink {
 public:
  void Write(std::string_view bytes) override { bytes_ += bytes; }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace

void Utf8LineSink::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  lines_.clear();
  if (held_cr_ && bytes.front() != '\n') lines_ += '\r';
  held_cr_ = bytes.back() == '\r';
  if (held_cr_) bytes.remove_suffix(1);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') continue;
    lines_ += bytes[k];
  }
  // Blanks and figures, most of the report, are the same in both codes.
  const bool ascii = std::all_of(lines_.begin(), lines_.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  target_.Write(ascii ? lines_ : Cp1252ToUtf8(lines_));
}

void Utf8LineSink::Finish() {
  if (held_cr_) target_.Write("\r");
  held_cr_ = false;
}

void WriteTextReport(const PanelSnapshot& panel, std::int32_t width, std::string_view separator,
                     ReportSink& sink) {
  const ReportTexts* head = ReportTextsOf(panel.tab_index);
  if (head == nullptr) return;
  LineWriter out(sink);
  out.Line(head->file_title);
  out.Line();
  for (std::size_t k = 0; k < panel.captions.size(); ++k) out.Line(panel.captions[k], panel.entries[k]);
  // The schedule's summary holds its own line ends: it fills several lines.
  if (panel.tab_index == kScheduleTab) out.Line(panel.summary);
  out.Line();
  out.Line(head->table_caption);
  out.Line();
  if (panel.grid != nullptr) WriteGrid(*panel.grid, width, separator, sink);
}

std::string ComposeTextReport(const PanelSnapshot& panel, std::int32_t width, std::string_view separator) {
  StringSink sink;
  WriteTextReport(panel, width, separator, sink);
  return sink.Take();
}

}  // namespace hipoteca
