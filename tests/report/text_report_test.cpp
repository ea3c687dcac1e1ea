// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/text_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "calc/cp1252.h"
#include "calc/tables.h"

namespace hipoteca {
namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the last line must end with CR LF";
  return lines;
}

struct Panel {
  explicit Panel(int tab) : grid(tab == kPaymentTab ? kPaymentCols : tab == kScheduleTab ? kScheduleCols : kCompoundCols, 12) {
    snapshot.tab_index = tab;
    snapshot.captions = DesignCaptions(tab);
    snapshot.grid = &grid;
  }
  Grid grid;
  PanelSnapshot snapshot;
};

TEST(TextReport, PaymentPanelWithDesignSettings) {
  Panel p(kPaymentTab);
  p.snapshot.entries = {"100000", "5", "25"};
  BuildPaymentTable("100000", "5", "25", p.grid);
  const auto lines = Lines(ComposeTextReport(p.snapshot, 15, ""));
  ASSERT_EQ(lines.size(), 8u + 12u);
  EXPECT_EQ(lines[0], "Comparaciones del Pago de Hipotecas.");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], Utf8ToCp1252("Cuantía de la Hipoteca:100000"));
  EXPECT_EQ(lines[3], Utf8ToCp1252("Interés Base:5"));
  EXPECT_EQ(lines[4], Utf8ToCp1252("Años de Amortización:25"));
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], Utf8ToCp1252("Tabla de Mensualidades en función del Capital y el Interés:"));
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], std::string(15, ' ') + "         100000         600000        1100000        1600000"
                                             "        2100000        2600000        3100000");
  for (std::size_t k = 8; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), 120u);
  EXPECT_EQ(lines[9].substr(0, 30), "          5.00%            585");
}

TEST(TextReport, SchedulePanelBeforeAndAfterACalculation) {
  Panel p(kScheduleTab);
  auto before = Lines(ComposeTextReport(p.snapshot, 15, "|"));
  ASSERT_EQ(before.size(), 9u + 12u);
  EXPECT_EQ(before[5], "");  // the empty summary label still takes its line
  EXPECT_EQ(before[7], "Tabla de Mensualidades:");
  EXPECT_EQ(before[9], std::string(15, ' ') + "|" + std::string(15, ' ') + "|" + std::string(15, ' ') + "|" +
                           std::string(15, ' '));

  p.snapshot.entries = {"100000", "5", "25"};
  BuildSchedule("100000", "5", "25", false, true, p.grid, p.snapshot.summary);
  auto after = Lines(ComposeTextReport(p.snapshot, 15, ""));
  ASSERT_EQ(after.size(), 11u + 301u);
  const std::vector<std::string> head = {
      "AMORTIZACION DE HIPOTECAS.",
      "",
      Utf8ToCp1252("Cuantía de la Hipoteca:100000"),
      Utf8ToCp1252("Interés Base:5"),
      Utf8ToCp1252("Años de Amortización:25"),
      "Recibo Mensual: 584.59",
      "Total a Pagar: 175377.01",
      "Total Intereses: 75377.02",
      "",
      "Tabla de Mensualidades:",
      "",
  };
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 11), head);
  EXPECT_EQ(after.back(), "            300         582.16           2.43           0.01");
}

TEST(TextReport, CompoundHeaderCellLongerThanTheWidth) {
  Panel p(kCompoundTab);
  BuildCompoundTable("", "", "", p.grid);  // the header is written at every press
  const auto lines = Lines(ComposeTextReport(p.snapshot, 15, ""));
  EXPECT_EQ(lines[6], "Intereses compuestos anuales:");
  EXPECT_EQ(lines[8], std::string(10, ' ') + "A\xD1OS  INTERESES COMPUESTOS");
}

TEST(TextReport, WidthAndSeparator) {
  Grid g(3, 2);
  g.SetCell(0, 0, "A");
  g.SetCell(2, 0, "12345678");
  PanelSnapshot s;
  s.tab_index = kCompoundTab;
  s.grid = &g;
  struct Case {
    std::int32_t width;
    const char* separator;
    const char* line;
  };
  const Case cases[] = {
      {6, "|", "     A|      |12345678"},  // never cut
      {0, "|", "A||12345678"},
      {-7, "; ", "A; ; 12345678"},
      {9, "", "        A          12345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto lines = Lines(ComposeTextReport(s, c.width, c.separator));
    ASSERT_EQ(lines.size(), 8u + 2u);
    EXPECT_EQ(lines[8], c.line);
  }
}

TEST(TextReport, UnknownTabWritesNothing) {
  Panel p(kPaymentTab);
  p.snapshot.tab_index = 3;
  EXPECT_EQ(ComposeTextReport(p.snapshot, 15, ""), "");
}

// The failure checks come after each head line, each cell with its blanks,
// each separator and each line end: a sink that fails at a check stops the
// report right there.
TEST(TextReport, StopsAtTheFirstFailedCheck) {
  class FailingSink : public ReportSink {
   public:
    explicit FailingSink(int checks) : checks_left_(checks) {}
    void Write(std::string_view bytes) override { written += bytes; }
    void Check() override {
      if (--checks_left_ == 0) throw std::runtime_error("I/O error 112");
    }
    std::string written;

   private:
    int checks_left_;
  };
  Grid g(2, 2);
  g.SetCell(0, 0, "x");
  g.SetCell(1, 0, "y");
  PanelSnapshot s;
  s.tab_index = kCompoundTab;
  s.grid = &g;
  const std::string whole = ComposeTextReport(s, 3, ",");
  const std::string head = whole.substr(0, whole.find("  x"));  // eight head lines
  struct Case {
    int failing_check;
    std::string written;
  };
  const Case cases[] = {
      {7, head.substr(0, head.size() - 2)},  // the table caption, with its line end
      {9, head + "  x"},                     // the first cell with its blanks
      {10, head + "  x,"},                   // the separator
      {11, head + "  x,  y"},                // the last cell: no separator after it
      {12, head + "  x,  y\r\n"},            // the line end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing_check);
    FailingSink sink(c.failing_check);
    EXPECT_THROW(WriteTextReport(s, 3, ",", sink), std::runtime_error);
    EXPECT_EQ(sink.written, c.written);
  }
}

// A CR LF split between two writes is still one line end; a CR alone stays,
// also at the very end of the report.
TEST(Utf8LineSink, LineEndsAcrossWritesAndCarriageReturnsAlone) {
  struct Collected : ReportSink {
    void Write(std::string_view bytes) override { text += bytes; }
    std::string text;
  };
  const struct {
    std::vector<std::string> writes;
    std::string utf8;
  } cases[] = {
      {{"Cuant\xED" "a:5\r\n", "\x80 \x81\r\n"}, "Cuantía:5\n€ \xC2\x81\n"},
      {{"a\r", "\nb\r", "", "\n"}, "a\nb\n"},
      {{"a\rb\r\r\n", "\n\r"}, "a\rb\r\n\n\r"},
      {{"\xED\r", "\xED"}, "í\rí"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    Collected target;
    Utf8LineSink sink(target);
    for (const std::string& bytes : c.writes) sink.Write(bytes);
    sink.Finish();
    EXPECT_EQ(target.text, c.utf8);
  }
}

}  // namespace
}  // namespace hipoteca
