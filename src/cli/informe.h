// SPDX-License-Identifier: GPL-3.0-or-later
// hipoteca-informe: one press of a panel on a freshly started calculator,
// and the report that "Generar Fichero" would write for it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "calc/grid.h"
#include "cli/options.h"
#include "cli/simulacion.h"
#include "report/panel.h"

namespace hipoteca {

// A panel after one press: what the reports read, and the message the
// window would have shown (missing data, a refusal, or an error box's text).
struct PanelRun {
  explicit PanelRun(int tab_index);
  PanelRun(const PanelRun&) = delete;
  PanelRun& operator=(const PanelRun&) = delete;

  Grid grid;
  PanelSnapshot snapshot;  // its grid points at `grid`
  std::optional<std::string> message;  // code page 1252
};

// Types the texts (UTF-8 arguments, converted as typed text is), sets the
// options and presses "Realizar Cálculos" once. Memory that runs out is no
// message of the panel: std::bad_alloc goes on to the caller.
void PressOnce(const CliOptions& options, PanelRun& run);

// Prints a panel on the default printer as "Imprimir Lengüeta Activa." does;
// on failure, the error box's text (code page 1252).
using PanelPrinter = std::function<std::optional<std::string>(const PanelSnapshot&)>;

// Writes a panel's printed pages to a PDF file as "Exportar Lengüeta Activa
// a PDF…" does; on failure, the error box's text (code page 1252).
using PanelPdfWriter =
    std::function<std::optional<std::string>(const PanelSnapshot&, const std::string& path)>;

// Writes the panel's chart as the window "Gráfico" draws it to a .png or
// .svg file; on failure, the error box's text (code page 1252).
using PanelChartWriter = std::function<std::optional<std::string>(const PanelSnapshot&, const std::string& path)>;

// Writes `bytes` to standard output `out` through the file writer's
// failure points, as the reports go: returns 0, or 1 after telling a failure
// on `err` (a reader that went away is not told).
int WriteStandardOutput(std::FILE* out, std::FILE* err, std::string_view bytes);

// The whole command: arguments without the program name; the report goes to
// `out`, messages and usage to `err` (UTF-8, one line each). A first
// argument "simulacion" runs the loan simulator instead (simulacion.h), with
// `simulacion`'s writers. Returns the exit
// status: 0 without a message, 1 with one, 2 for a usage error. With
// --imprimir the panel goes to `print` instead of a report, with --pdf to
// `pdf`, with --grafico to `chart`; a program built without Qt passes none
// of them and refuses the options. Memory that runs out ends the command
// where it happens with "Out of memory." and status 1: a press that runs out
// leaves no report, PDF or chart.
int RunInforme(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
               const PanelPrinter& print = {}, const PanelPdfWriter& pdf = {},
               const PanelChartWriter& chart = {}, const SimulacionWriters& simulacion = {});

// Memory that runs out where no exception can be carried further (inside
// Qt's destructors while a job unwinds) would end the program with abort():
// instead the hidden file of an unfinished PDF is removed, "Out of memory."
// goes to standard error and the status is 1. Any other exception that
// escapes still aborts, after the same removal.
void EndCleanlyWhenMemoryRunsOut();

}  // namespace hipoteca
