// SPDX-License-Identifier: GPL-3.0-or-later
// Prints through a real CUPS server whose default printer turns every job
// into a PDF (tests/print/with_cups.sh sets it up), and reads the words back
// with their places. The NoPrinter cases run with CUPS_SERVER pointing
// nowhere instead.
#include <QApplication>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopeGuard>
#include <QRect>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "calc/cp1252.h"
#include "cli/informe.h"
#include "../ui/answers.h"
#include "pdf_words.h"
#include "progress_cancel.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/font_dialog.h"
#include "platform/pdf_export.h"
#include "platform/print_panel.h"
#include "platform/printer.h"
#include "report/print_layout.h"
#include "ui/hipoteca.h"

namespace hipoteca {
namespace {

using namespace hipoteca::testing;

// Where the printable area lies on the sheet, in points.
struct Sheet {
  double left, top, pt_per_px;
  double X(double px) const { return left + px * pt_per_px; }
  double Y(double px) const { return top + px * pt_per_px; }
};

Sheet SheetOf(QPrinter& device) {
  const int res = device.resolution();
  const QRect paint = device.pageLayout().paintRectPixels(res);
  return {paint.left() * 72.0 / res, paint.top() * 72.0 / res, 72.0 / res};
}

// A printed text as the paper shows it: control characters as blanks.
QString OnPaper(const std::string& cp1252) {
  QString text = QString::fromStdString(Cp1252ToUtf8(cp1252));
  for (QChar& c : text)
    if (c.unicode() < 0x20) c = QLatin1Char(' ');
  return text;
}

std::vector<std::string> Words(const QString& text) {
  std::vector<std::string> words;
  for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    words.push_back(w.toStdString());
  return words;
}

const PdfWord* FindNear(const PdfPage& page, const std::string& text, double x, double y) {
  const PdfWord* best = nullptr;
  for (const PdfWord& w : page)
    if (w.text == text && (best == nullptr || std::abs(w.x_min - x) + std::abs(w.y_min - y) <
                                                   std::abs(best->x_min - x) + std::abs(best->y_min - y)))
      best = &w;
  return best;
}

// The PDF carries the layout's pages, and on each exactly the layout's words,
// every text's first word within a point of the text's (x, y) and as wide
// as the canvas font makes it.
//
// pdftotext puts a word's top where the PDF font's own ascent says, a fixed
// distance below the top of the line that Qt's ascent gives; that distance
// is measured once on the title and must lie inside the font's ascent.
void ExpectPdfShowsLayout(const std::vector<PdfPage>& pdf, const std::vector<PrintedPage>& layout,
                          QPaintDevice& device, const Sheet& sheet, const QFont& font) {
  const QFontMetricsF metrics(font, &device);

  ASSERT_EQ(pdf.size(), layout.size()) << "pages";
  std::optional<double> drop;
  for (std::size_t k = 0; k < layout.size(); ++k) {
    SCOPED_TRACE(::testing::Message() << "page " << k + 1);
    std::vector<std::string> want, got;
    for (const PdfWord& w : pdf[k]) got.push_back(w.text);
    for (const PrintedText& t : layout[k]) {
      const QString paper = OnPaper(t.text);
      const std::vector<std::string> words = Words(paper);
      want.insert(want.end(), words.begin(), words.end());
      if (words.empty()) continue;

      qsizetype blanks = 0;
      while (blanks < paper.size() && paper[blanks] == QLatin1Char(' ')) ++blanks;
      const double x = sheet.X(t.x + metrics.horizontalAdvance(paper.left(blanks)));
      const double y = sheet.Y(static_cast<double>(t.y));
      const PdfWord* w = FindNear(pdf[k], words.front(), x, y);
      ASSERT_NE(w, nullptr) << "missing: " << words.front();
      if (!drop) {
        drop = w->y_min - y;
        EXPECT_GE(*drop, -0.5);
        EXPECT_LE(*drop, metrics.ascent() * sheet.pt_per_px);
      }
      EXPECT_NEAR(w->x_min, x, 1.0) << words.front();
      EXPECT_NEAR(w->y_min, y + *drop, 1.0) << words.front();
      EXPECT_NEAR(w->x_max - w->x_min,
                  metrics.horizontalAdvance(QString::fromStdString(words.front())) * sheet.pt_per_px, 1.0)
          << words.front();
    }
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
  }
}

// On the default printer, in the canvas font.
void ExpectPdfShowsLayout(const std::vector<PdfPage>& pdf, const std::vector<PrintedPage>& layout) {
  QPrinter& device = Printer().Device();
  ExpectPdfShowsLayout(pdf, layout, device, SheetOf(device), Printer().Canvas().Font);
}

// On the page of the PDF export, in `font`.
void ExpectPdfExportShowsLayout(const std::vector<PdfPage>& pdf, const std::vector<PrintedPage>& layout,
                                const QFont& font = DefaultPrinterFont()) {
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  QPdfWriter device(&sink);
  device.setResolution(kPdfResolution);
  device.setPageLayout(PdfPageLayout());
  const QRect paint = PdfPageLayout().paintRectPixels(kPdfResolution);
  const double pt = 72.0 / kPdfResolution;
  ExpectPdfShowsLayout(pdf, layout, device, {paint.left() * pt, paint.top() * pt, pt}, font);
}

// Two PDFs show the same words at the same places, page by page.
//
// pdftotext puts a word's top where the embedded font's ascent says, and the
// print server embeds the font anew with ascents of its own: the tops of one
// file may stand a fixed distance from those of the other. That distance is
// measured on the first word and must stay within a point and a half, well
// under a line.
void ExpectSameWordsAtSamePlaces(const std::vector<PdfPage>& got, const std::vector<PdfPage>& want) {
  ASSERT_EQ(got.size(), want.size()) << "pages";
  std::optional<double> drop;
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(::testing::Message() << "page " << k + 1);
    ASSERT_EQ(got[k].size(), want[k].size()) << "words";
    for (const PdfWord& w : want[k]) {
      const PdfWord* g = FindNear(got[k], w.text, w.x_min, w.y_min + drop.value_or(0));
      ASSERT_NE(g, nullptr) << "missing: " << w.text;
      if (!drop) {
        drop = g->y_min - w.y_min;
        EXPECT_LE(std::abs(*drop), 1.5);
      }
      EXPECT_NEAR(g->x_min, w.x_min, 0.5) << w.text;
      EXPECT_NEAR(g->x_max, w.x_max, 0.5) << w.text;
      EXPECT_NEAR(g->y_min, w.y_min + *drop, 0.5) << w.text;
    }
  }
}

std::string TempPdfPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("hipoteca_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

// The main window with its boxes caught, and the font dialog answered from
// a list of answers.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_box_ = SetMessageBoxFunction([this](const MessageBoxRequest& r) { boxes_.push_back(r); });
    previous_dialog_ = SetFontDialogRunner([this](QWidget*, const QFont& initial) {
      dialog_opened_with_.push_back(initial);
      std::optional<QFont> answer;
      if (!answers_.empty()) {
        answer = answers_.front();
        answers_.erase(answers_.begin());
      }
      return answer;
    });
  }
  void TearDown() override {
    SetMessageBoxFunction(previous_box_);
    SetFontDialogRunner(previous_dialog_);
    Printer().Canvas().Font = DefaultPrinterFont();
  }

  // Types the texts into the active panel's fields and presses its button.
  void Calculate(int tab, const std::array<QString, 3>& texts) {
    form_.TabControl1->SetTabIndex(tab);
    form_.TabControl1Change(nullptr);
    const std::array<std::array<QLineEdit*, 3>, 3> edits = {{{form_.Edit1, form_.Edit2, form_.Edit3},
                                                             {form_.Edit4, form_.Edit5, form_.Edit6},
                                                             {form_.Edit7, form_.Edit8, form_.Edit9}}};
    for (std::size_t k = 0; k < 3; ++k) edits[tab][k]->setText(texts[k]);
    (tab == 0 ? form_.Button1 : tab == 1 ? form_.Button3 : form_.Button5)->click();
  }

  std::vector<QString> BoxTexts() const {
    std::vector<QString> texts;
    for (const MessageBoxRequest& r : boxes_) texts.push_back(r.text);
    return texts;
  }

  TForm1 form_;
  std::vector<MessageBoxRequest> boxes_;
  std::vector<std::optional<QFont>> answers_;  // nullopt: cancel
  std::vector<QFont> dialog_opened_with_;

 private:
  MessageBoxFunction previous_box_;
  FontDialogRunner previous_dialog_;
};

class PrintThroughCups : public WindowTest {
 protected:
  void SetUp() override {
    if (PdfFolder().empty()) GTEST_SKIP() << "needs the CUPS server of with_cups.sh, as ctest runs it";
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    std::error_code ignored;
    for (const auto& pdf : made_) std::filesystem::remove(pdf, ignored);
  }

  // The job's PDF, removed again when the test ends.
  std::filesystem::path Arrived(const std::set<std::filesystem::path>& before) {
    return made_.emplace_back(WaitForNewPdf(before));
  }

  // "Imprimir Lengüeta Activa." and the PDF of its job.
  std::filesystem::path PrintActiveTab() {
    const auto before = PdfFiles();
    form_.ImprimirLenguetaActiva1->trigger();
    EXPECT_TRUE(boxes_.empty()) << BoxTexts().front().toStdString();
    EXPECT_FALSE(Printer().Printing());
    return Arrived(before);
  }

  std::vector<PrintedPage> Layout(const PanelSnapshot& panel) {
    return LayOutPrintedReport(Printer().PageWidth(), Printer().PageHeight(), panel);
  }

 private:
  std::vector<std::filesystem::path> made_;
};

TEST_F(PrintThroughCups, PaymentPanelLandsWhereTheLayoutSays) {
  Calculate(kPaymentTab, {"100000", "5", "25"});
  const auto words = ReadPdfWords(PrintActiveTab());
  ExpectPdfShowsLayout(words, Layout(form_.ActivePanel()));
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].front().text, "COMPARACIONES");
}

// 110 months: header and 110 rows, the last on line 60 of page 2, so the
// document ends with an empty third page. The summary stands on line 7 as one
// line, its CR LF shown as blanks.
TEST_F(PrintThroughCups, ScheduleByMonthsPagesAndKeepsTheSummaryOnOneLine) {
  form_.RadioButton2->setChecked(true);
  Calculate(kScheduleTab, {"100000", "5", "110"});
  ASSERT_TRUE(boxes_.empty());
  ASSERT_EQ(form_.ActivePanel().grid->RowCount(), 111);
  const auto words = ReadPdfWords(PrintActiveTab());
  const auto layout = Layout(form_.ActivePanel());
  ASSERT_EQ(layout.size(), 3u);
  ExpectPdfShowsLayout(words, layout);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_TRUE(words[2].empty());

  const auto recibo = std::find_if(words[0].begin(), words[0].end(),
                                   [](const PdfWord& w) { return w.text == "Recibo"; });
  ASSERT_NE(recibo, words[0].end());
  std::vector<std::string> line7;
  for (const PdfWord& w : words[0])
    if (std::abs(w.y_min - recibo->y_min) < 0.5) line7.push_back(w.text);
  EXPECT_EQ(line7.size(), 10u) << "Recibo Mensual: x Total a Pagar: y Total Intereses: z";
  EXPECT_NE(std::find(line7.begin(), line7.end(), "Intereses:"), line7.end());
  EXPECT_TRUE(std::any_of(words[0].begin(), words[0].end(),
                          [](const PdfWord& w) { return w.text == "Meses"; }));
}

// A confirmed font serves every later print, a cancelled dialog changes
// nothing, and the dialog opens with the last confirmed choice. Its size and
// weight set every word's width, and the PDF embeds the bold face.
TEST_F(PrintThroughCups, FontChosenInTheDialogServesLaterPrints) {
  QFont chosen(QStringLiteral("DejaVu Sans"));
  chosen.setPointSize(12);
  chosen.setBold(true);
  answers_ = {chosen, std::nullopt};
  form_.Configuracin2->trigger();
  form_.Configuracin2->trigger();
  ASSERT_TRUE(boxes_.empty());
  ASSERT_EQ(dialog_opened_with_.size(), 2u);
  EXPECT_EQ(dialog_opened_with_[0], DefaultPrinterFont());
  EXPECT_EQ(dialog_opened_with_[1], chosen);
  EXPECT_EQ(Printer().Canvas().Font, chosen);

  Calculate(kCompoundTab, {"1000", "3", "10"});
  const auto pdf = PrintActiveTab();
  ExpectPdfShowsLayout(ReadPdfWords(pdf), Layout(form_.ActivePanel()));
  const auto fonts = PdfFontNames(pdf);
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_NE(fonts[0].find("Bold"), std::string::npos) << fonts[0];
}

// "Exportar Lengüeta Activa a PDF…" gives the printed sheets: the same pages,
// and on each the same words at the same places, in the printer font.
TEST_F(PrintThroughCups, PdfExportShowsThePrintedSheets) {
  QFont chosen(QStringLiteral("DejaVu Serif"));
  chosen.setPointSize(10);
  answers_ = {chosen};
  form_.Configuracin2->trigger();
  const std::string path = TempPdfPath("sheets.pdf");
  AnsweredSaveDialog dialog(QString::fromStdString(path));
  struct Case {
    int tab;
    std::array<QString, 3> texts;
  };
  // The payment grid's own pitch; a schedule of 110 months on three pages,
  // the last one empty.
  const Case cases[] = {{kPaymentTab, {"100000", "5", "25"}}, {kScheduleTab, {"100000", "5", "110"}}};
  form_.RadioButton2->setChecked(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tab " << c.tab);
    Calculate(c.tab, c.texts);
    const auto printed = ReadPdfWords(PrintActiveTab());
    form_.ExportarLenguetaActivaaPDF1->trigger();
    ASSERT_TRUE(boxes_.empty()) << BoxTexts().front().toStdString();
    const auto exported = ReadPdfWords(path);
    ExpectSameWordsAtSamePlaces(exported, printed);
    ExpectPdfExportShowsLayout(exported, Layout(form_.ActivePanel()), chosen);
  }
  EXPECT_EQ(ReadPdfWords(path).size(), 3u);
  std::filesystem::remove(path);
}

// hipoteca-informe --imprimir prints the panel of one press as the window
// would: the same layer and the same layout, in its own process.
TEST_F(PrintThroughCups, CommandPrintsThePanelAsTheWindowDoes) {
  const auto before = PdfFiles();
  const CommandResult r = RunShell(std::string(HIPOTECA_INFORME) +
                                   " amortizacion 100000 5.5 1 --decimales --imprimir 2>&1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  const auto words = ReadPdfWords(Arrived(before));

  PanelRun run(kScheduleTab);
  CliOptions options;
  options.tab_index = kScheduleTab;
  options.texts = {"100000", "5.5", "1"};
  options.decimals = true;
  PressOnce(options, run);
  ExpectPdfShowsLayout(words, Layout(run.snapshot));
}

// A print while a job is open fails at its begin with the error box, and the
// open job goes on undisturbed to the end.
TEST_F(PrintThroughCups, PrintWhileAJobIsOpenIsPrintingInProgress) {
  const auto before = PdfFiles();
  Printer().BeginDoc();
  form_.ImprimirLenguetaActiva1->trigger();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QStringLiteral("Printing in progress.")});
  ASSERT_TRUE(Printer().Printing());
  Printer().Canvas().TextOut(0, 0, "primero");
  Printer().EndDoc();
  const auto words = ReadPdfWords(Arrived(before));
  ASSERT_EQ(words.size(), 1u);
  ASSERT_EQ(words[0].size(), 1u);
  EXPECT_EQ(words[0][0].text, "primero");
}

// With no printer the print command and the font command both end in the
// error box, every time; the font dialog never opens and the program goes on.
class NoPrinter : public WindowTest {};

TEST_F(NoPrinter, PrintAndFontCommandsShowNoDefaultPrinter) {
  Calculate(kPaymentTab, {"100000", "5", "25"});
  answers_ = {QFont(QStringLiteral("DejaVu Serif"), 20)};
  for (int attempt = 0; attempt < 2; ++attempt) {
    form_.ImprimirLenguetaActiva1->trigger();
    form_.Configuracin2->trigger();
  }
  const QString box = QStringLiteral("There is no default printer currently selected.");
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{box, box, box, box}));
  for (const MessageBoxRequest& r : boxes_) EXPECT_EQ(r.icon, QMessageBox::Critical);
  EXPECT_TRUE(dialog_opened_with_.empty());
  EXPECT_EQ(form_.FontDialog1.Font, DefaultPrinterFont());
  EXPECT_EQ(Printer().Canvas().Font, DefaultPrinterFont());
  EXPECT_FALSE(Printer().Printing());

  // The command tells it as the error box does, and prints nothing.
  const CommandResult r = RunShell(std::string(HIPOTECA_INFORME) + " pago 100000 5 25 --imprimir 2>&1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "There is no default printer currently selected.\n");

  // The layer itself raises the printer error with the bare message.
  try {
    PrintPanel(Printer(), form_.ActivePanel());
    ADD_FAILURE() << "no error";
  } catch (const EPrinter& e) {
    EXPECT_STREQ(e.what(), "There is no default printer currently selected");
  }
}

// The PDF export needs no printer and no print server.
class PdfWithoutPrinter : public WindowTest {
 protected:
  void TearDown() override {
    WindowTest::TearDown();
    std::error_code ignored;
    for (const char* name : {"panel.pdf", "informe.pdf", "again.pdf"})
      std::filesystem::remove(TempPdfPath(name), ignored);
  }
};

// Cancelling writes nothing; a chosen name gets the layout's pages on an A4
// sheet, with no box and no print job.
TEST_F(PdfWithoutPrinter, WindowWritesTheLayoutsPages) {
  const std::string path = TempPdfPath("panel.pdf");
  Calculate(kCompoundTab, {"1000", "3", "60"});  // 61 rows: two pages
  AnsweredSaveDialog dialog;
  form_.ExportarLenguetaActivaaPDF1->trigger();
  EXPECT_FALSE(std::filesystem::exists(path));
  dialog.answer = QString::fromStdString(path);
  form_.ExportarLenguetaActivaaPDF1->trigger();
  EXPECT_TRUE(boxes_.empty()) << BoxTexts().front().toStdString();
  ASSERT_EQ(dialog.asked.size(), 2u);
  EXPECT_EQ(dialog.asked[1].filter, QStringLiteral("Documentos PDF (*.pdf)"));
  EXPECT_EQ(dialog.asked[1].file_name, QString()) << "the text report's name is not offered";
  EXPECT_FALSE(Printer().Printing());

  const QRect paint = PdfPageLayout().paintRectPixels(kPdfResolution);
  const auto layout = LayOutPrintedReport(paint.width(), paint.height(), form_.ActivePanel());
  ASSERT_EQ(layout.size(), 2u);
  ExpectPdfExportShowsLayout(ReadPdfWords(path), layout);
  EXPECT_EQ(RunShell("pdfinfo '" + path + "' | grep '^Page size'").out,
            "Page size:       595 x 842 pts (A4)\n");
}

// A long export shows its pages in a progress dialog; "Cancelar" ends it
// with no box and no new file: an older file of the name stays as it was,
// and no hidden file is left beside it. A name without an extension gets
// ".pdf".
TEST_F(PdfWithoutPrinter, CancelledExportKeepsTheOlderFile) {
  const std::filesystem::path folder = std::filesystem::path(TempPdfPath("cancel"));
  std::filesystem::create_directory(folder);
  const auto cleanup = qScopeGuard([&] { std::filesystem::remove_all(folder); });
  const std::string older = (folder / "informe.pdf").string();
  std::ofstream(older) << "older";
  form_.RadioButton2->setChecked(true);
  Calculate(kScheduleTab, {"100000", "5", "100000"});
  const QRect paint = PdfPageLayout().paintRectPixels(kPdfResolution);
  const std::size_t pages = LayOutPrintedReport(paint.width(), paint.height(), form_.ActivePanel()).size();

  CancelProgressWhenShown cancel;
  AnsweredSaveDialog dialog(QString::fromStdString((folder / "informe").string()));
  QString shown = cancel.During([&] { form_.ExportarLenguetaActivaaPDF1->trigger(); });
  EXPECT_TRUE(boxes_.empty()) << BoxTexts().front().toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral(" de %1").arg(pages))) << shown.toStdString();
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"informe.pdf"});
  std::ifstream in(older);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older");
  EXPECT_FALSE(Printer().Printing());

  // Short work shows no dialog; the name gets its extension.
  Calculate(kScheduleTab, {"100000", "5", "12"});
  shown = cancel.During([&] { form_.ExportarLenguetaActivaaPDF1->trigger(); });
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
  EXPECT_EQ(ReadPdfWords(older).size(), 1u);
}

// A file that cannot be written is told in the error box as the text
// report's failures are, and the next export goes through.
TEST_F(PdfWithoutPrinter, FailuresAreToldAndTheProgramGoesOn) {
  Calculate(kPaymentTab, {"100000", "5", "25"});
  const std::string folder = std::filesystem::temp_directory_path().string();
  AnsweredSaveDialog dialog;
  const std::pair<std::string, QString> cases[] = {
      {"/dev/full", QStringLiteral("I/O error 112.")},
      {folder + "/no/such/folder/x.pdf", QStringLiteral("Invalid filename.")},
      {folder, QStringLiteral("File access denied.")},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    boxes_.clear();
    dialog.answer = QString::fromStdString(path);
    form_.ExportarLenguetaActivaaPDF1->trigger();
    ASSERT_EQ(BoxTexts(), std::vector<QString>{message});
    EXPECT_EQ(boxes_[0].icon, QMessageBox::Critical);
  }
  boxes_.clear();
  const std::string again = TempPdfPath("again.pdf");
  dialog.answer = QString::fromStdString(again);
  form_.ExportarLenguetaActivaaPDF1->trigger();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(ReadPdfWords(again).size(), 1u);
}

// hipoteca-informe --pdf writes what the window writes after one press, and
// tells a failure as -o does.
TEST_F(PdfWithoutPrinter, CommandWritesWhatTheWindowWrites) {
  const std::string command_pdf = TempPdfPath("informe.pdf");
  const CommandResult r = RunShell(std::string(HIPOTECA_INFORME) +
                                   " amortizacion 100000 5.5 2 --decimales --pdf '" + command_pdf + "' 2>&1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");

  const std::string window_pdf = TempPdfPath("panel.pdf");
  form_.CheckBox1->setChecked(true);
  Calculate(kScheduleTab, {"100000", "5.5", "2"});
  AnsweredSaveDialog dialog(QString::fromStdString(window_pdf));
  form_.ExportarLenguetaActivaaPDF1->trigger();
  ASSERT_TRUE(boxes_.empty());
  ExpectSameWordsAtSamePlaces(ReadPdfWords(command_pdf), ReadPdfWords(window_pdf));

  const CommandResult full = RunShell(std::string(HIPOTECA_INFORME) + " pago 1 2 3 --pdf /dev/full 2>&1");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.out, "I/O error 112.\n");
}

}  // namespace
}  // namespace hipoteca
