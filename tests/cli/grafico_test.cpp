// SPDX-License-Identifier: GPL-3.0-or-later
// hipoteca-informe --grafico: the chart file from the real command, run
// without any display, and its failures told as -o tells them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/informe.h"
#include "headless_run.h"

namespace {

using namespace hipoteca::headless;

// No display, no platform chosen: the command must find its own way.
class Grafico : public Command {};

TEST_F(Grafico, WritesPngOrSvgByTheNamesEnding) {
  const struct {
    std::vector<std::string> args;
    std::string file;
    std::string starts;
  } cases[] = {
      {{"pago", "100000", "5", "25"}, "pago.png", "\x89PNG\r\n\x1A\n"},
      {{"amortizacion", "150000", "4.5", "360", "--meses"}, "amortizacion.PNG", "\x89PNG\r\n\x1A\n"},
      {{"compuesto", "10000", "7", "40"}, "compuesto.svg", "<?xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--grafico", (dir_ / c.file).string()});
    const Result r = Run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");  // the chart instead of the report
    const std::string bytes = Slurp(dir_ / c.file);
    EXPECT_EQ(bytes.substr(0, c.starts.size()), c.starts);
    EXPECT_GT(bytes.size(), 5000u);
  }
  const std::string svg = Slurp(dir_ / "compuesto.svg");
  EXPECT_NE(svg.find("<title>Intereses Compuestos</title>"), std::string::npos);
  // Every text names Liberation Sans, never a generic family that a system
  // with few fonts may make a monospaced face.
  const std::string liberation = "font-family=\"Liberation Sans\"";
  std::size_t texts = 0;
  for (std::size_t at = svg.find("font-family="); at != std::string::npos; at = svg.find("font-family=", at + 1)) {
    EXPECT_EQ(svg.substr(at, liberation.size()), liberation);
    ++texts;
  }
  EXPECT_GT(texts, 10u);
}

// A name that is not UTF-8 is the file system's business: the file gets
// exactly those bytes, as with -o and --pdf.
TEST_F(Grafico, NameThatIsNotUtf8KeepsItsBytes) {
  for (const std::string name : {"g\xE9-C.svg", "g\xE9-C.png", "\xFF\xFE.PNG"}) {
    SCOPED_TRACE(name);
    const Result r = Run({"compuesto", "1000", "7", "3", "--grafico", (dir_ / name).string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_GT(Slurp(dir_ / name).size(), 5000u);
    fs::remove(dir_ / name);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2);  // "out" and "err" only
}

// The PDF and the chart need no display: a desktop platform that cannot
// start here (X without a display, Wayland without a compositor, a name of
// none at all) leaves them on the offscreen platform.
TEST_F(Grafico, PlatformThatCannotStartIsNoBar) {
  for (const std::string platform : {"xcb", "wayland", "eglfs", "ninguna"}) {
    for (const std::string file : {"p.pdf", "p.png"}) {
      SCOPED_TRACE(platform + " " + file);
      const Result r =
          Run({"pago", "100000", "5", "25", file == "p.pdf" ? "--pdf" : "--grafico", (dir_ / file).string()}, "", platform);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_GT(Slurp(dir_ / file).size(), 5000u);
      fs::remove(dir_ / file);
    }
  }
}

// The press's message is told and the chart of the grid as it stands is
// still written, as -o writes its report.
TEST_F(Grafico, MessageOfThePressAndStillAChart) {
  const Result r = Run({"pago", "", "5", "25", "--grafico", (dir_ / "vacio.png").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Faltan datos por Introducir.\n");
  EXPECT_TRUE(fs::exists(dir_ / "vacio.png"));
}

TEST_F(Grafico, FilesThatCannotBeWrittenAndWrongUse) {
  fs::create_directory(dir_ / "carpeta.png");
  fs::create_symlink("/dev/full", dir_ / "lleno.png");
  const struct {
    std::vector<std::string> extra;
    int status;
    std::string err_starts;
  } cases[] = {
      {{"--grafico", "/nonexistent/folder/x.png"}, 1, "Invalid filename.\n"},
      {{"--grafico", (dir_ / "carpeta.png").string()}, 1, "File access denied.\n"},
      {{"--grafico", (dir_ / "lleno.png").string()}, 1, "I/O error 112.\n"},  // disk full
      {{"--grafico", "x.jpg"}, 2, "hipoteca-informe: --grafico necesita un fichero .png o .svg"},
      {{"--grafico"}, 2, "hipoteca-informe: --grafico necesita un fichero .png o .svg\n"},
      {{"--grafico", "x.png", "-o", "x.txt"}, 2, "hipoteca-informe: --grafico no va junto con"},
      {{"--imprimir", "--grafico", "x.svg"}, 2, "hipoteca-informe: --grafico no va junto con"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra.back());
    std::vector<std::string> args = {"compuesto", "1000", "7", "3"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = Run(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.substr(0, c.err_starts.size()), c.err_starts);
  }
}

// In-process, with the drawing replaced: the writer gets the panel after
// the press and the name as given; a program built without Qt refuses.
TEST(GraficoOption, HandsThePressedPanelToTheWriter) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int tab = -1;
  std::string cell, path;
  const auto writer = [&](const hipoteca::PanelSnapshot& panel, const std::string& name) {
    tab = panel.tab_index;
    cell = panel.grid->Cell(1, 3);
    path = name;
    return std::optional<std::string>("I/O error 112");
  };
  EXPECT_EQ(hipoteca::RunInforme({"compuesto", "1000", "7", "3", "--grafico", "c.SVG"}, out, err, {}, {}, writer), 1);
  EXPECT_EQ(tab, hipoteca::kCompoundTab);
  EXPECT_EQ(cell, "           1225");
  EXPECT_EQ(path, "c.SVG");
  EXPECT_EQ(hipoteca::RunInforme({"compuesto", "1000", "7", "3", "--grafico", "c.png"}, out, err), 1);
  std::rewind(err);
  char text[200] = {};
  EXPECT_EQ(std::fgets(text, sizeof text, err), text);
  EXPECT_STREQ(text, "I/O error 112\n");
  EXPECT_EQ(std::fgets(text, sizeof text, err), text);
  EXPECT_NE(std::string(text).find("no sabe dibujar"), std::string::npos);
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
