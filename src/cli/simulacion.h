// hipoteca-informe simulacion: the loan simulator from a script.
//
//   hipoteca-informe simulacion --capital IMPORTE (--plazo AÑOS | --plazo-meses MESES)
//       --tin PORCENTAJE [--carencia MESES]
//       [--variable DIFERENCIAL --euribor V1;V2;… [--revision MESES] [--meses-iniciales MESES]]
//       [--apertura PORCENTAJE] [--gastos IMPORTE] [--seguro-anual IMPORTE]
//       [--amortizar MES:IMPORTE|total:cuota|plazo]… [--comision-amortizacion PORCENTAJE]
//       [--json | --csv]
//
// Every option takes the next argument as its value; each may come once,
// but --amortizar as often as needed. A refused command line is one Spanish
// line on standard error naming the option ("--tin: escriba un porcentaje
// entre 0 y 100 con 4 decimales como máximo, p. ej. 3,25") and status 2,
// before any work.
#pragma once

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "loan/loan_inputs.h"

namespace hipoteca {

enum class SimulacionFormat { kReport, kJson, kCsv };

struct SimulacionOptions {
  loan::LoanTexts texts;
  SimulacionFormat format = SimulacionFormat::kReport;
};

struct SimulacionHelp {};
struct SimulacionRefusal {
  std::string line;  // UTF-8, without a line end
};

using ParsedSimulacion = std::variant<SimulacionOptions, SimulacionHelp, SimulacionRefusal>;

// The arguments after "simulacion".
ParsedSimulacion ParseSimulacion(const std::vector<std::string>& args);

const char* SimulacionUsageText();

// The whole subcommand: the report, JSON or CSV on `out`, refusals and
// notices on `err`. Returns the exit status: 0, 1 when the output failed,
// 2 for a refused command line.
int RunSimulacion(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace hipoteca
