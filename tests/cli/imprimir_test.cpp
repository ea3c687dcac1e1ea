// SPDX-License-Identifier: GPL-3.0-or-later
// hipoteca-informe --imprimir and --pdf with the printer and the PDF writer
// replaced: what reaches them, and how their failures are told.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "captured_run.h"

namespace hipoteca {
namespace {

struct ImprimirRun : CapturedRun {
  std::vector<PanelSnapshot> printed;  // grids not kept: they die with the run
  std::vector<std::string> first_cells;
};

ImprimirRun Imprimir(const std::vector<std::string>& args, std::optional<std::string> failure = {},
                bool with_printer = true) {
  ImprimirRun r;
  PanelPrinter print;
  if (with_printer) {
    print = [&](const PanelSnapshot& panel) {
      r.printed.push_back(panel);
      r.first_cells.push_back(panel.grid->Cell(1, 1));
      return failure;
    };
  }
  static_cast<CapturedRun&>(r) = RunCaptured(args, print);
  return r;
}

TEST(Imprimir, PrintsThePressedPanelInsteadOfTheReport) {
  const ImprimirRun r = Imprimir({"amortizacion", "--imprimir", "100000", "5", "300", "--meses"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.printed.size(), 1u);
  const PanelSnapshot& panel = r.printed[0];
  EXPECT_EQ(panel.tab_index, kScheduleTab);
  EXPECT_EQ(panel.captions[2], "Meses de Amortizaci\xF3n:");
  EXPECT_EQ(panel.entries[2], "300");
  EXPECT_EQ(panel.summary.rfind("Recibo Mensual: ", 0), 0u);
  EXPECT_NE(r.first_cells[0], "");
}

// A refused press still prints the panel as it stands, as the window would,
// and the message makes the status 1.
TEST(Imprimir, MissingDataIsToldAndThePanelStillPrinted) {
  const ImprimirRun r = Imprimir({"compuesto", "", "3", "10", "--imprimir"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Faltan datos por Introducir.\n");
  ASSERT_EQ(r.printed.size(), 1u);
  EXPECT_EQ(r.printed[0].entries[0], "");
}

TEST(Imprimir, PrinterFailureIsToldLikeTheErrorBox) {
  const ImprimirRun r = Imprimir({"pago", "100000", "5", "25", "--imprimir"},
                            "There is no default printer currently selected.");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "There is no default printer currently selected.\n");
}

TEST(Imprimir, RefusedWithoutAPrinterOrWithAFile) {
  const ImprimirRun none = Imprimir({"pago", "1", "2", "3", "--imprimir"}, {}, /*with_printer=*/false);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("no sabe imprimir"), std::string::npos);

  const ImprimirRun both = Imprimir({"pago", "1", "2", "3", "--imprimir", "-o", "informe.txt"});
  EXPECT_EQ(both.status, 2);
  EXPECT_TRUE(both.printed.empty());

  // After "--" it is a text like any other, and the report is written.
  const ImprimirRun text = Imprimir({"pago", "1", "2", "--", "--imprimir"});
  EXPECT_TRUE(text.printed.empty());
  EXPECT_NE(text.out.find("--imprimir"), std::string::npos);
}

struct PdfResult : CapturedRun {
  std::vector<std::string> paths;
  std::vector<std::string> first_cells;
};

PdfResult Pdf(const std::vector<std::string>& args, std::optional<std::string> failure = {},
              bool with_writer = true) {
  PdfResult r;
  PanelPdfWriter pdf;
  if (with_writer) {
    pdf = [&](const PanelSnapshot& panel, const std::string& path) {
      r.paths.push_back(path);
      r.first_cells.push_back(panel.grid->Cell(1, 1));
      return failure;
    };
  }
  static_cast<CapturedRun&>(r) = RunCaptured(args, {}, pdf);
  return r;
}

TEST(Pdf, WritesThePressedPanelInsteadOfTheReport) {
  const PdfResult r = Pdf({"pago", "--pdf", "-o", "100000", "5", "25"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.paths, std::vector<std::string>{"-o"});  // the next argument, as it stands
  ASSERT_EQ(r.first_cells.size(), 1u);
  EXPECT_EQ(r.first_cells[0], "     585");

  // A refused press still writes the panel as it stands, and the status is 1.
  const PdfResult missing = Pdf({"compuesto", "", "3", "10", "--pdf", "x.pdf"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "Faltan datos por Introducir.\n");
  EXPECT_EQ(missing.paths.size(), 1u);
}

TEST(Pdf, FailuresAndRefusals) {
  const PdfResult full = Pdf({"pago", "1", "2", "3", "--pdf", "/dev/full"}, "I/O error 112.");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.out, "");
  EXPECT_EQ(full.err, "I/O error 112.\n");

  const PdfResult without = Pdf({"pago", "1", "2", "3", "--pdf", "x.pdf"}, {}, /*with_writer=*/false);
  EXPECT_EQ(without.status, 1);
  EXPECT_NE(without.err.find("no sabe escribir PDF"), std::string::npos);

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"pago", "1", "2", "3", "--pdf"},
        std::vector<std::string>{"pago", "1", "2", "3", "--pdf", "x.pdf", "-o", "y.txt"},
        std::vector<std::string>{"pago", "1", "2", "3", "--imprimir", "--pdf", "x.pdf"}}) {
    const PdfResult usage = Pdf(args);
    EXPECT_EQ(usage.status, 2) << args.back();
    EXPECT_TRUE(usage.paths.empty());
  }
}

}  // namespace
}  // namespace hipoteca
