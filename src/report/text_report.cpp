#include "report/text_report.h"

#include <string>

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
