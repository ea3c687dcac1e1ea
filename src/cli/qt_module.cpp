// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/qt_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "cli/memory_free.h"
#include "cli/options.h"
#include "cli/simulacion.h"
#include "report/replacing_file.h"

namespace hipoteca {

QtOutput QtOutputAskedFor(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "simulacion") {
    const ParsedSimulacion parsed = ParseSimulacion(std::vector<std::string>(args.begin() + 1, args.end()));
    const auto* options = std::get_if<SimulacionOptions>(&parsed);
    if (options == nullptr) return QtOutput::kNone;
    switch (options->format) {
      case SimulacionFormat::kPdf:
        return QtOutput::kPdf;
      case SimulacionFormat::kChart:
        return QtOutput::kLoanChart;
      case SimulacionFormat::kReport:
      case SimulacionFormat::kJson:
      case SimulacionFormat::kCsv:
      case SimulacionFormat::kCsvSpanish:
        break;
    }
    return QtOutput::kNone;
  }
  const ParsedCommandLine parsed = ParseCommandLine(args);
  const auto* options = std::get_if<CliOptions>(&parsed);
  if (options == nullptr) return QtOutput::kNone;
  if (options->print) return QtOutput::kPrint;
  if (options->pdf_path) return QtOutput::kPdf;
  if (options->chart_path) return QtOutput::kChart;
  return QtOutput::kNone;
}

std::string QtMissingLine(QtOutput output, std::string_view reason) {
  std::string_view what;
  switch (output) {
    case QtOutput::kPrint:
      what = "imprimir";
      break;
    case QtOutput::kPdf:
      what = "escribir PDF";
      break;
    case QtOutput::kChart:
      what = "dibujar gr\xC3\xA1" "ficos";
      break;
    case QtOutput::kLoanChart:
    case QtOutput::kNone:
      what = "escribir gr\xC3\xA1" "ficos";
      break;
  }
  std::string line = "hipoteca-informe: esta versi\xC3\xB3n no sabe ";
  line.append(what).append(" (").append(reason).append(")");
  return line;
}

namespace {

#ifdef HIPOTECA_QT_MODULE
// Loading the module maps about 90 MiB of address space (Qt's libraries
// with theirs), and its smallest job needs 32 MiB more: a load that failed
// without that much room is memory that ran out, as a Qt linked into the
// program would have found it at the start.
constexpr std::size_t kModuleRoom = std::size_t{128} << 20;

// The running program's file, links followed; empty when /proc is missing.
std::string ProgramPath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::variant<const QtEntryPoints*, QtModuleFailure> Load() {
  const std::string program = ProgramPath();
  if (program.empty()) {
    return QtModuleFailure{false, "no se sabe d\xC3\xB3nde est\xC3\xA1 el programa: falta /proc/self/exe"};
  }
  // "/usr/bin/../lib/hipoteca/…" as "/usr/lib/hipoteca/…", for the messages.
  const std::string module =
      std::filesystem::path(program).parent_path().append(HIPOTECA_QT_MODULE).lexically_normal().string();
  if (::access(module.c_str(), F_OK) != 0 && errno == ENOENT) {
    return QtModuleFailure{false, "falta su m\xC3\xB3" "dulo de Qt, " + module};
  }
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    if (!MemoryFree(kModuleRoom)) return QtModuleFailure{true, {}};
    return QtModuleFailure{false, "no se puede cargar su m\xC3\xB3" "dulo de Qt: " + std::string(why ? why : module)};
  }
  const auto entry = reinterpret_cast<QtModuleEntry>(::dlsym(handle, kQtModuleEntry));
  const QtEntryPoints* table = entry != nullptr ? entry(QtModuleStamp{}) : nullptr;
  if (table == nullptr) {
    return QtModuleFailure{false, "su m\xC3\xB3" "dulo de Qt es de otra versi\xC3\xB3n, " + module};
  }
  // The signals that end the program remove the module's hidden files too.
  RemoveAlsoOnEndingSignals(table->remove_unfinished_files);
  // Never unloaded: Qt's libraries stay until the program ends.
  return table;
}
#endif

}  // namespace

std::variant<const QtEntryPoints*, QtModuleFailure> LoadQtModule() {
#ifdef HIPOTECA_QT_MODULE
  // A failure is tried again: memory may have been freed meanwhile.
  static const QtEntryPoints* loaded = nullptr;
  if (loaded != nullptr) return loaded;
  auto outcome = Load();
  if (const auto* table = std::get_if<const QtEntryPoints*>(&outcome)) loaded = *table;
  return outcome;
#else
  return QtModuleFailure{false, std::string(kBuiltWithoutQt)};
#endif
}

}  // namespace hipoteca
