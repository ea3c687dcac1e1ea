// SPDX-License-Identifier: GPL-3.0-or-later
// hipoteca-informe -o: the report through the window's file writer, and its
// failures told as the error box tells them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "calc/cp1252.h"
#include "captured_run.h"

namespace hipoteca {
namespace {

namespace fs = std::filesystem;

using Result = CapturedRun;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "informe_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Also with --utf8: the file is then UTF-8 with LF line ends.
TEST_F(OutputFile, HoldsWhatStandardOutputWould) {
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "--utf8" : "the file's bytes");
    std::vector<std::string> args = {"amortizacion", "100000", "5", "25", "--decimales",
                                     "--ancho", "9", "--separador", "|"};
    if (utf8) args.push_back("--utf8");
    const Result to_stdout = Informe(args);
    std::vector<std::string> with_file = args;
    with_file.insert(with_file.end(), {"-o", (dir_ / "informe").string()});
    const Result to_file = Informe(with_file);
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(to_file.err, "");
    EXPECT_EQ(ReadFile(dir_ / "informe"), to_stdout.out);
    const std::string term_line = utf8 ? "Años de Amortización:25\n" : Utf8ToCp1252("Años de Amortización:25\r\n");
    EXPECT_NE(to_stdout.out.find(term_line), std::string::npos);
  }
}

TEST_F(OutputFile, FailuresAreToldWithAFullStop) {
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {"/dev/full", "I/O error 112.\n"},
      {(dir_ / "no/existe.txt").string(), "Invalid filename.\n"},
      {dir_.string(), "File access denied.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Result r = Informe({"pago", "100000", "5", "25", "-o", c.path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(dir_ / "no"));
}

// A press that shows a message still writes its report, as on stdout.
TEST_F(OutputFile, MessageOfThePressAndTheFile) {
  const Result r = Informe({"pago", "", "5", "25", "-o", (dir_ / "x.txt").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Faltan datos por Introducir.\n");
  EXPECT_EQ(ReadFile(dir_ / "x.txt"), Informe({"pago", "", "5", "25"}).out);
}

TEST_F(OutputFile, NeedsAName) {
  const Result r = Informe({"pago", "1", "2", "3", "-o"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("-o necesita un fichero"), std::string::npos);
}

}  // namespace
}  // namespace hipoteca
