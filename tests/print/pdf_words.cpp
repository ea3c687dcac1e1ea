#include "pdf_words.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

namespace hipoteca::testing {
namespace fs = std::filesystem;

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

fs::path PdfFolder() {
  const char* dir = std::getenv("HIPOTECA_PDF_DIR");
  return dir != nullptr ? fs::path(dir) : fs::path();
}

std::set<fs::path> PdfFiles() {
  std::set<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(PdfFolder(), ec))
    if (entry.path().extension() == ".pdf") files.insert(entry.path());
  return files;
}

fs::path WaitForNewPdf(const std::set<fs::path>& before) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  while (std::chrono::steady_clock::now() < deadline) {
    // cups-pdf renames its file into place when the job is done.
    if (RunShell("lpstat -o PDF 2>/dev/null").out.empty()) {
      std::vector<fs::path> fresh;
      for (const fs::path& p : PdfFiles())
        if (!before.contains(p)) fresh.push_back(p);
      if (fresh.size() > 1) ADD_FAILURE() << "more than one new PDF";
      if (!fresh.empty()) return fresh.front();
    }
    std::this_thread::sleep_for(100ms);
  }
  ADD_FAILURE() << "no PDF arrived in " << PdfFolder();
  return {};
}

namespace {

// Not strtod: the application object may have set a locale with a decimal
// comma.
double Number(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string Unescape(std::string s) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : kEntities)
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
      s.replace(at, std::string_view(from).size(), to);
  return s;
}

}  // namespace

std::vector<PdfPage> ReadPdfWords(const fs::path& pdf) {
  const CommandResult r = RunShell("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  EXPECT_EQ(r.status, 0) << "pdftotext failed on " << pdf;
  static const std::regex kWord(
      R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*)</word>)re");
  std::vector<PdfPage> pages;
  std::istringstream lines(r.out);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (line.find("<page ") != std::string::npos) {
      pages.emplace_back();
    } else if (std::regex_search(line, m, kWord) && !pages.empty()) {
      pages.back().push_back({Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4]),
                              Unescape(m[5])});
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
