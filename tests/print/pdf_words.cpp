// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_words.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

namespace hipoteca::testing {
namespace fs = std::filesystem;

// Reads the command's standard output to its end through popen; if popen fails, the result keeps
// an empty output and status -1, and a command ended by a signal also gives -1.
CommandResult RunShell(const std::string& command) {
  CommandResult result;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int raw = ::pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

// An unset HIPOTECA_PDF_DIR gives an empty path, which the CUPS fixture takes as its reason to
// skip.
fs::path PdfFolder() {
  const char* dir = std::getenv("HIPOTECA_PDF_DIR");
  return dir != nullptr ? fs::path(dir) : fs::path();
}

std::set<fs::path> PdfFiles() {
  std::set<fs::path> files;
  // The error_code form makes a missing or unreadable folder give an empty set instead of
  // throwing.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(PdfFolder(), ec))
    if (entry.path().extension() == ".pdf") files.insert(entry.path());
  return files;
}

fs::path WaitForNewPdf(const std::set<fs::path>& before) {
  using namespace std::chrono_literals;
  // Polls every 100 ms for at most 90 seconds.
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  while (std::chrono::steady_clock::now() < deadline) {
    // cups-pdf renames its file into place when the job is done.
    if (RunShell("lpstat -o PDF 2>/dev/null").out.empty()) {
      std::vector<fs::path> fresh;
      for (const fs::path& p : PdfFiles())
        if (!before.contains(p)) fresh.push_back(p);
      // Two new files count as a failure, but the first in path order is still returned so the
      // test can go on.
      if (fresh.size() > 1) ADD_FAILURE() << "more than one new PDF";
      if (!fresh.empty()) return fresh.front();
    }
    std::this_thread::sleep_for(100ms);
  }
  ADD_FAILURE() << "no PDF arrived in " << PdfFolder();
  return {};
}

namespace {

// The ampersand entity comes last so each text is decoded only once: "&amp;lt;" becomes "&lt;",
// not "<". The search resumes one character past each replacement for the same reason.
std::string Unescape(std::string s) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : kEntities)
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
      s.replace(at, std::string_view(from).size(), to);
  return s;
}

// One word of pdftotext -bbox, alone on its line:
//   <word xMin="56.80" yMin="57.54" xMax="85.32" yMax="69.54">Pago</word>
std::optional<PdfWord> ParseWord(std::string_view line) {
  const std::size_t start = line.find("<word ");
  const std::size_t end = line.rfind("</word>");
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) return std::nullopt;
  // Keeps the span from "<word " up to, but not including, "</word>", so the first '>' after it
  // closes the opening tag.
  line = line.substr(start, end - start);
  const std::size_t text_at = line.find('>');
  if (text_at == std::string_view::npos) return std::nullopt;
  const std::string_view tag = line.substr(0, text_at);
  // Not strtod: the application object may have set a locale with a decimal
  // comma.
  const auto number = [tag](std::string_view name) -> std::optional<double> {
    // Each name carries its leading blank and opening quote, so parsing starts at the digits. The
    // number must end right at a closing quote: xMin="56.80" gives 56.80.
    const std::size_t at = tag.find(name);
    if (at == std::string_view::npos) return std::nullopt;
    const char* first = tag.data() + at + name.size();
    double value = 0;
    const auto [last, error] = std::from_chars(first, tag.data() + tag.size(), value);
    if (error != std::errc() || last == tag.data() + tag.size() || *last != '"') return std::nullopt;
    return value;
  };
  const auto x_min = number(" xMin=\""), y_min = number(" yMin=\""), x_max = number(" xMax=\""),
             y_max = number(" yMax=\"");
  if (!x_min || !y_min || !x_max || !y_max) return std::nullopt;
  return PdfWord{*x_min, *y_min, *x_max, *y_max, Unescape(std::string(line.substr(text_at + 1)))};
}

}  // namespace

std::vector<PdfPage> ReadPdfWords(const fs::path& pdf) {
  const CommandResult r = RunShell("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  EXPECT_EQ(r.status, 0) << "pdftotext failed on " << pdf;
  std::vector<PdfPage> pages;
  std::istringstream lines(r.out);
  std::string line;
  while (std::getline(lines, line)) {
    // Every page tag opens a page, even one with no words, so an empty last sheet still counts.
    // Words before the first page tag are dropped.
    if (line.find("<page ") != std::string::npos) {
      pages.emplace_back();
    } else if (const std::optional<PdfWord> word = ParseWord(line); word && !pages.empty()) {
      pages.back().push_back(*word);
    }
  }
  return pages;
}

std::vector<std::string> PdfFontNames(const fs::path& pdf) {
  const CommandResult r = RunShell("pdffonts '" + pdf.string() + "' 2>/dev/null");
  std::vector<std::string> names;
  std::istringstream lines(r.out);
  std::string line;
  for (int k = 0; std::getline(lines, line); ++k)
    if (k >= 2 && !line.empty()) names.push_back(line.substr(0, line.find(' ')));
  return names;
}

}  // namespace hipoteca::testing
