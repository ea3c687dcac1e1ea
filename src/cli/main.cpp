// hipoteca-informe: the calculator's reports from a script.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/informe.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return hipoteca::RunInforme(args, stdout, stderr);
}
