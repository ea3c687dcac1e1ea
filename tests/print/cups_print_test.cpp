// Prints through a real CUPS server whose default printer turns every job
// into a PDF (tests/print/with_cups.sh sets it up), and reads the words back
// with their places. The NoPrinter cases run with CUPS_SERVER pointing
// nowhere instead.
#include <QApplication>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QRect>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/cp1252.h"
#include "cli/informe.h"
#include "pdf_words.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/font_dialog.h"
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
void ExpectPdfShowsLayout(const std::vector<PdfPage>& pdf, const std::vector<PrintedPage>& layout) {
  QPrinter& device = Printer().Device();
  const Sheet sheet = SheetOf(device);
  const QFontMetricsF metrics(Printer().Canvas().Font, &device);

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
    if (PdfFolder().empty()) GTEST_SKIP() << "run through with_cups.sh";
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

}  // namespace
}  // namespace hipoteca

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The fonts the window and the command print with.
  hipoteca::InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
