// SPDX-License-Identifier: GPL-3.0-or-later
// Printer faults through a CUPS server of the test's own (own_cups.sh): no
// server, a server without printers, a default printer that rejects jobs or
// is stopped, a server that goes away, a print while a page of another
// spools. Each
// fault is told in the error box, leaves no job open, and the next print
// after the fault is mended comes out whole.
//
// Each case runs in a process of its own: the printer found first is kept
// for the rest of the run, as the window keeps it.
#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "pdf_words.h"
#include "progress_cancel.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/font_dialog.h"
#include "platform/printer.h"
#include "report/print_layout.h"
#include "ui/hipoteca.h"

// Box texts in failure messages as texts.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace hipoteca {
namespace {

using namespace hipoteca::testing;

const QString kNoDefault = QStringLiteral("There is no default printer currently selected.");
const QString kNotValid = QStringLiteral("Printer selected is not valid.");
const QString kInProgress = QStringLiteral("Printing in progress.");

// The server of own_cups.sh, started and stopped on demand.
class CupsServer {
 public:
  ~CupsServer() { Stop(); }

  void Start() {
    const QStringList words = QString::fromLocal8Bit(std::getenv("HIPOTECA_CUPSD")).split(' ');
    process_.start(words.front(), words.mid(1));
    ASSERT_TRUE(process_.waitForStarted()) << "cupsd did not start";
    std::ofstream(std::getenv("HIPOTECA_CUPS_PID")) << process_.processId() << "\n";
    for (int tries = 0; tries < 200; ++tries) {
      if (RunShell("lpstat -r 2>/dev/null").out.find("is running") != std::string::npos) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    FAIL() << "cupsd does not answer";
  }

  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    process_.waitForFinished(10000);
  }

 private:
  QProcess process_;
};

// Runs an administration command of the server; it must succeed.
void Admin(const std::string& command) {
  const CommandResult r = RunShell(command + " 2>&1");
  ASSERT_EQ(r.status, 0) << command << ": " << r.out;
}

// A cups-pdf queue; the PDF of its jobs lands in HIPOTECA_PDF_DIR.
void AddPdfQueue(const std::string& name) {
  Admin("lpadmin -p " + name +
        " -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"
        " -o pdftops-renderer-default=pdftocairo -o PageSize=A4");
}

std::string Jobs() { return RunShell("lpstat -o 2>/dev/null").out; }

class PrinterFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("HIPOTECA_CUPSD") == nullptr)
      GTEST_SKIP() << "needs the CUPS server of own_cups.sh, as ctest runs it";
    previous_box_ = SetMessageBoxFunction([this](const MessageBoxRequest& r) {
      boxes_.push_back(r.text);
      EXPECT_EQ(r.icon, QMessageBox::Critical) << r.text.toStdString();
    });
    previous_dialog_ = SetFontDialogRunner([this](QWidget*, const QFont&) {
      ++font_dialogs_;
      return std::optional<QFont>();
    });
    // Something on the page to find again: the first panel, computed.
    form_.Edit1->setText(QStringLiteral("100000"));
    form_.Edit2->setText(QStringLiteral("5"));
    form_.Edit3->setText(QStringLiteral("25"));
    form_.Button1->click();
  }
  void TearDown() override {
    if (std::getenv("HIPOTECA_CUPSD") == nullptr) return;
    SetMessageBoxFunction(previous_box_);
    SetFontDialogRunner(previous_dialog_);
    std::error_code ignored;
    for (const auto& pdf : made_) std::filesystem::remove(pdf, ignored);
  }

  // The print command; the boxes it showed.
  std::vector<QString> Print() {
    boxes_.clear();
    form_.ImprimirLenguetaActiva1->trigger();
    EXPECT_FALSE(Printer().Printing()) << "a job stays open";
    return boxes_;
  }

  std::vector<QString> ChooseFont() {
    boxes_.clear();
    form_.Configuracin2->trigger();
    return boxes_;
  }

  // A print that works: no box, and the PDF of the first panel arrives.
  void ExpectPrintArrives(const std::string& first_word = "COMPARACIONES") {
    const auto before = PdfFiles();
    EXPECT_EQ(Print(), std::vector<QString>{});
    ExpectPdfArrives(before, first_word);
  }

  // The one new PDF, with the panel's title first.
  std::filesystem::path ExpectPdfArrives(const std::set<std::filesystem::path>& before,
                                         const std::string& first_word = "COMPARACIONES") {
    // Every queue idle first: the PDF is complete only once its job is done.
    for (int tries = 0; tries < 900 && !Jobs().empty(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::filesystem::path pdf = made_.emplace_back(WaitForNewPdf(before));
    if (pdf.empty()) return pdf;
    const auto words = ReadPdfWords(pdf);
    if (words.empty() || words[0].empty()) {
      ADD_FAILURE() << "nothing on the first page of " << pdf;
    } else {
      EXPECT_EQ(words[0].front().text, first_word);
    }
    return pdf;
  }

  CupsServer server_;
  TForm1 form_;
  std::vector<QString> boxes_;
  int font_dialogs_ = 0;

 private:
  std::vector<std::filesystem::path> made_;
  MessageBoxFunction previous_box_;
  FontDialogRunner previous_dialog_;
};

TEST_F(PrinterFaults, NoServerThenAServer) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(Print(), std::vector<QString>{kNoDefault});
    EXPECT_EQ(ChooseFont(), std::vector<QString>{kNoDefault});
  }
  EXPECT_EQ(font_dialogs_, 0);

  server_.Start();
  AddPdfQueue("PDF");
  Admin("lpadmin -d PDF");
  ExpectPrintArrives();
  EXPECT_EQ(ChooseFont(), std::vector<QString>{});
  EXPECT_EQ(font_dialogs_, 1);
}

TEST_F(PrinterFaults, ServerWithoutPrinters) {
  server_.Start();
  EXPECT_EQ(Print(), std::vector<QString>{kNoDefault});
  EXPECT_EQ(ChooseFont(), std::vector<QString>{kNoDefault});
  EXPECT_EQ(Jobs(), "");

  // A printer installed but none made the default is no default either.
  AddPdfQueue("PDF");
  EXPECT_EQ(Print(), std::vector<QString>{kNoDefault});

  Admin("lpadmin -d PDF");
  ExpectPrintArrives();
}

// A queue that rejects jobs would drop the document without a word; the
// command says so before a page is drawn, and the window's command and
// hipoteca-informe alike.
TEST_F(PrinterFaults, DefaultPrinterRejectsJobs) {
  server_.Start();
  AddPdfQueue("PDF");
  AddPdfQueue("Rechaza");
  Admin("cupsreject Rechaza");
  Admin("lpadmin -d Rechaza");
  const auto before = PdfFiles();
  EXPECT_EQ(Print(), std::vector<QString>{kNotValid});
  EXPECT_EQ(Print(), std::vector<QString>{kNotValid});
  EXPECT_EQ(Jobs(), "");

  const CommandResult r = RunShell(std::string(HIPOTECA_INFORME) + " pago 100000 5 25 --imprimir 2>&1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Printer selected is not valid.\n");
  EXPECT_EQ(PdfFiles(), before);

  // After a failure the default printer is looked up again.
  Admin("lpadmin -d PDF");
  ExpectPrintArrives();
}

// Rejecting jobs after the queue was found, between two prints.
TEST_F(PrinterFaults, QueueStartsRejectingAfterAPrint) {
  server_.Start();
  AddPdfQueue("PDF");
  Admin("lpadmin -d PDF");
  ExpectPrintArrives();
  Admin("cupsreject PDF");
  EXPECT_EQ(Print(), std::vector<QString>{kNotValid});
  EXPECT_EQ(Jobs(), "");
  Admin("cupsaccept PDF");
  ExpectPrintArrives();
}

// A stopped queue takes the job and holds it, as a paused printer's spooler
// does: no message, no job open here, and the page comes out once the queue
// is started again.
TEST_F(PrinterFaults, StoppedDefaultPrinterHoldsTheJob) {
  server_.Start();
  AddPdfQueue("Parada");
  Admin("cupsdisable Parada");
  Admin("lpadmin -d Parada");
  const auto before = PdfFiles();
  EXPECT_EQ(Print(), std::vector<QString>{});
  EXPECT_NE(Jobs().find("Parada-"), std::string::npos) << Jobs();
  EXPECT_EQ(PdfFiles(), before);

  Admin("cupsenable Parada");
  ExpectPdfArrives(before);
  EXPECT_EQ(Jobs(), "");
}

// The server goes away after the printer was found: the job cannot be handed
// over, which is told; the next command finds no printer at all; with the
// server back, printing goes on.
TEST_F(PrinterFaults, ServerGoesAwayBetweenPrints) {
  server_.Start();
  AddPdfQueue("PDF");
  Admin("lpadmin -d PDF");
  ExpectPrintArrives();

  server_.Stop();
  EXPECT_EQ(Print(), std::vector<QString>{kNotValid});
  EXPECT_EQ(Print(), std::vector<QString>{kNoDefault});

  server_.Start();
  ExpectPrintArrives();
}

// A long print shows its pages in a progress dialog; "Cancelar" ends it
// with no box and no job left, neither here nor at the print service: a
// stopped queue holds nothing that would print once started. The next
// print comes out.
TEST_F(PrinterFaults, CancelledPrintLeavesNoJob) {
  server_.Start();
  AddPdfQueue("Parada");
  Admin("cupsdisable Parada");
  Admin("lpadmin -d Parada");
  form_.TabControl1->SetTabIndex(kScheduleTab);
  form_.TabControl1Change(nullptr);
  form_.RadioButton2->setChecked(true);
  form_.Edit4->setText(QStringLiteral("100000"));
  form_.Edit5->setText(QStringLiteral("5"));
  form_.Edit6->setText(QStringLiteral("60000"));
  form_.Button3->click();

  const auto before = PdfFiles();
  std::vector<QString> boxes;
  const QString shown = CancelProgressWhenShown().During([&] { boxes = Print(); });
  EXPECT_EQ(boxes, std::vector<QString>{});
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Imprimiendo…"))) << shown.toStdString();
  EXPECT_EQ(Jobs(), "");
  Admin("cupsenable Parada");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(PdfFiles(), before);

  form_.Edit6->setText(QStringLiteral("12"));
  form_.Button3->click();
  ExpectPrintArrives("AMORTIZACION");
}

// A print command that runs while a page of another job spools (the window
// answers then) fails at once with "Printing in progress"; the interrupted
// job goes on to its last page as one job, and the next command prints.
TEST_F(PrinterFaults, PrintCommandWhileAPageSpools) {
  server_.Start();
  AddPdfQueue("PDF");
  Admin("lpadmin -d PDF");
  // The compound panel over 120 years: three pages.
  form_.TabControl1->SetTabIndex(kCompoundTab);
  form_.TabControl1Change(nullptr);
  form_.Edit7->setText(QStringLiteral("1000"));
  form_.Edit8->setText(QStringLiteral("3"));
  form_.Edit9->setText(QStringLiteral("120"));
  form_.Button5->click();
  const std::size_t pages =
      LayOutPrintedReport(Printer().PageWidth(), Printer().PageHeight(), form_.ActivePanel()).size();
  ASSERT_EQ(pages, 3u);

  const auto before = PdfFiles();
  bool printing_when_run = false;
  QTimer::singleShot(0, [this, &printing_when_run] {
    printing_when_run = Printer().Printing();
    form_.ImprimirLenguetaActiva1->trigger();
  });
  EXPECT_EQ(Print(), std::vector<QString>{kInProgress});
  EXPECT_TRUE(printing_when_run);
  const std::filesystem::path pdf = ExpectPdfArrives(before, "CALCULO");
  if (!pdf.empty()) {
    EXPECT_EQ(ReadPdfWords(pdf).size(), pages);
  }
  EXPECT_EQ(Jobs(), "");

  ExpectPrintArrives("CALCULO");
}

}  // namespace
}  // namespace hipoteca
