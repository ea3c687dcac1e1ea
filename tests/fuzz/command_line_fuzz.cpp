// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of hipoteca-informe's command line: any arguments (the
// input split at its zero bytes). A command line is a usage error, a request
// for help, or options with exactly three texts, at most one destination and
// --utf8 only with a report; the options it gives, written back as a command
// line (the texts after "--"), read again as the same options.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/options.h"

using namespace hipoteca;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

const char* const kPanels[] = {"pago", "amortizacion", "compuesto"};

std::vector<std::string> Written(const CliOptions& o) {
  std::vector<std::string> args = {kPanels[o.tab_index]};
  if (o.months) args.push_back("--meses");
  if (o.decimals) args.push_back("--decimales");
  args.insert(args.end(), {"--ancho", o.width_text, "--separador", o.separator_text});
  if (o.utf8) args.push_back("--utf8");
  if (o.output_path) args.insert(args.end(), {"-o", *o.output_path});
  if (o.print) args.push_back("--imprimir");
  if (o.pdf_path) args.insert(args.end(), {"--pdf", *o.pdf_path});
  if (o.chart_path) args.insert(args.end(), {"--grafico", *o.chart_path});
  args.push_back("--");
  args.insert(args.end(), o.texts.begin(), o.texts.end());
  return args;
}

bool Same(const CliOptions& a, const CliOptions& b) {
  return a.tab_index == b.tab_index && a.texts == b.texts && a.months == b.months && a.decimals == b.decimals &&
         a.width_text == b.width_text && a.separator_text == b.separator_text && a.utf8 == b.utf8 &&
         a.output_path == b.output_path &&
         a.print == b.print && a.pdf_path == b.pdf_path && a.chart_path == b.chart_path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (size > 0) args.push_back(arg);

  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    if (usage->reason.empty()) Fail("a usage error without its reason");
    return 0;
  }
  if (std::holds_alternative<HelpRequest>(parsed)) return 0;
  const CliOptions& options = std::get<CliOptions>(parsed);
  if (options.tab_index < 0 || options.tab_index > 2) Fail("no such panel");
  if ((options.months || options.decimals) && options.tab_index != 1) Fail("--meses or --decimales off the schedule");
  const int destinations = (options.output_path ? 1 : 0) + (options.print ? 1 : 0) + (options.pdf_path ? 1 : 0) +
                           (options.chart_path ? 1 : 0);
  if (destinations > 1) Fail("two destinations at once");
  if (options.utf8 && destinations > (options.output_path ? 1 : 0)) Fail("--utf8 without a report to convert");

  const ParsedCommandLine again = ParseCommandLine(Written(options));
  const auto* reread = std::get_if<CliOptions>(&again);
  if (reread == nullptr) Fail("the options written back are no command line");
  if (!Same(options, *reread)) Fail("the options written back read differently");
  return 0;
}
