// SPDX-License-Identifier: GPL-3.0-or-later
// hipoteca-informe: the calculator's reports from a script.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/informe.h"
#include "report/file_writer.h"
#ifdef HIPOTECA_CLI_PRINTS
#include "cli/printing.h"
#endif
#ifdef HIPOTECA_CLI_CHARTS
#include "cli/chart_file.h"
#include "cli/simulacion_files.h"
#endif

int main(int argc, char** argv) {
  hipoteca::IgnoreFileSizeSignal();
  hipoteca::EndCleanlyWhenMemoryRunsOut();
  std::vector<std::string> args(argv + 1, argv + argc);
  hipoteca::PanelPrinter print;
  hipoteca::PanelPdfWriter pdf;
  hipoteca::PanelChartWriter chart;
  hipoteca::SimulacionWriters simulacion;
#ifdef HIPOTECA_CLI_PRINTS
  print = hipoteca::PrintOnDefaultPrinter;
  pdf = hipoteca::WritePdfFile;
#endif
#ifdef HIPOTECA_CLI_CHARTS
  chart = hipoteca::WriteChartFile;
  simulacion = {hipoteca::WriteLoanPdfFile, hipoteca::WriteLoanChartFile};
#endif
  return hipoteca::RunInforme(args, stdout, stderr, print, pdf, chart, simulacion);
}
