// SPDX-License-Identifier: GPL-3.0-or-later
// What a printed job left behind: the PDF that the cups-pdf queue wrote, and
// its words with their boxes in points as pdftotext -bbox reads them.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace hipoteca::testing {

struct PdfWord {
  double x_min, y_min, x_max, y_max;  // points, origin at the page's top-left
  std::string text;                   // UTF-8
};
using PdfPage = std::vector<PdfWord>;

// The folder the queue writes to (HIPOTECA_PDF_DIR, set by with_cups.sh).
std::filesystem::path PdfFolder();

// The PDF files in the folder now.
std::set<std::filesystem::path> PdfFiles();

// Waits until the queue is idle and the one PDF not in `before` has been
// written; fails the test (and returns an empty path) when none comes.
std::filesystem::path WaitForNewPdf(const std::set<std::filesystem::path>& before);

// Every page of the file, words in pdftotext's reading order.
std::vector<PdfPage> ReadPdfWords(const std::filesystem::path& pdf);

// The names of the fonts the file uses (pdffonts).
std::vector<std::string> PdfFontNames(const std::filesystem::path& pdf);

// The standard output of a shell command, and its exit status.
struct CommandResult {
  std::string out;
  int status = -1;
};
CommandResult RunShell(const std::string& command);

}  // namespace hipoteca::testing
