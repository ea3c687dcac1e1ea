// hipoteca-informe: the calculator's reports from a script.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/informe.h"
#include "report/file_writer.h"
#ifdef HIPOTECA_CLI_PRINTS
#include "cli/printing.h"
#endif

int main(int argc, char** argv) {
  hipoteca::IgnoreFileSizeSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef HIPOTECA_CLI_PRINTS
  return hipoteca::RunInforme(args, stdout, stderr, hipoteca::PrintOnDefaultPrinter);
#else
  return hipoteca::RunInforme(args, stdout, stderr);
#endif
}
