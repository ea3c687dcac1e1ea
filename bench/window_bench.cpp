// SPDX-License-Identifier: GPL-3.0-or-later
// The window's figures of scripts/bench.sh, one measurement per process so
// that each starts cold and its peak memory is its own:
//
//   window_bench schedule    "Realizar Cálculos" on a 1,000,000-month schedule
//   window_bench compound    and on a 1,000,000-year compound table: from the
//                            press to the filled grid drawn, with the peak
//                            resident memory of the process
//   window_bench start-main  the main window's start, until it is first drawn
//   window_bench start-bare  the same for a bare Qt main window: a menu bar
//                            with one menu and one line of text, so that it
//                            too loads what every such window needs (the
//                            fonts, the menu bar's icons)
//   window_bench start-empty the same for an empty one, drawing no text
//   window_bench simulator   the loan simulator on a 40-year variable loan,
//                            in the running program: "Simulador de
//                            Hipoteca…" until its window is first drawn,
//                            "Calcular" until its table is drawn, and
//                            "Calcular" with the chart in front until the
//                            chart is drawn; and for reference the main
//                            window's press of a 480-month schedule until its
//                            grid is drawn
//   window_bench simulator-bonuses
//                            "Calcular" on the same loan with 8
//                            bonificaciones and a monthly cost, until the
//                            summary (its FEIN frame and the loan without
//                            the products) and the table are drawn
//
// The start modes print the wall clock (ns since the epoch) at the first
// drawing; the script subtracts the time it launched the process.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/application.h"
#include "platform/string_grid.h"
#include "platform/tab_control.h"
#include "ui/config.h"
#include "ui/hipoteca.h"
#include "ui/simulador.h"

namespace {

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The peak resident memory of this process, in MB.
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

// Prints the wall clock at the widget's first drawing and ends the loop.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::printf("%lld\n",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
      std::fflush(stdout);
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

// The calculator as start-up makes it: the application object, the main
// window and the settings window.
struct Program {
  Program(int& argc, char** argv) : app(argc, argv) {
    Form1 = &form1;
    Form2 = &form2;
  }
  ~Program() {
    Form2 = nullptr;
    Form1 = nullptr;
  }
  hipoteca::Application app;
  TForm1 form1;
  TForm2 form2;
};

// Processor and wall seconds of `work`, and of the drawing it leads to.
struct Timed {
  double cpu;
  double wall;
};
template <class Work>
Timed Time(const Work& work) {
  const double wall = WallSeconds();
  const double cpu = CpuSeconds();
  work();
  return {CpuSeconds() - cpu, WallSeconds() - wall};
}

int Start(int argc, char** argv, bool main_window, bool text = true) {
  FirstPaint watcher;
  if (main_window) {
    Program program(argc, argv);
    program.form1.installEventFilter(&watcher);
    program.form1.show();
    return program.app.exec();
  }
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(640, 480);
  if (text) {
    window.menuBar()->addMenu(QStringLiteral("Archivo"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hipoteca")));
  }
  window.installEventFilter(&watcher);
  window.show();
  return app.exec();
}

// One press of a panel's button, timed until its grid has been drawn.
int Press(int argc, char** argv, bool schedule) {
  Program program(argc, argv);
  TForm1& form1 = program.form1;
  form1.show();
  form1.TabControl1->SetTabIndex(schedule ? 1 : 2);
  QApplication::processEvents();
  hipoteca::StringGrid* grid = schedule ? form1.StringGrid2 : form1.StringGrid3;
  if (schedule) {
    form1.RadioButton2->setChecked(true);  // the term in months
    form1.Edit4->setText(QStringLiteral("100000"));
    form1.Edit5->setText(QStringLiteral("0.001"));
    form1.Edit6->setText(QStringLiteral("1000000"));
  } else {
    form1.Edit7->setText(QStringLiteral("1000"));
    form1.Edit8->setText(QStringLiteral("0.0001"));
    form1.Edit9->setText(QStringLiteral("1000000"));
  }
  QApplication::processEvents();

  const Timed press = Time([&] {
    if (schedule)
      form1.Button3Click(form1.Button3);
    else
      form1.Button5Click(form1.Button5);
    QApplication::processEvents();
    grid->repaint();
  });
  const int rows = grid->Data().RowCount();
  std::printf("%.3f %.3f %.0f %d\n", press.cpu, press.wall, PeakMegabytes(), rows);
  return rows > 1000000 ? 0 : 1;
}

// Prints "cpu wall" of each step on a line: open, press, chart, main press.
int Simulator(int argc, char** argv) {
  Program program(argc, argv);
  TForm1& form1 = program.form1;
  form1.show();
  QApplication::processEvents();

  const Timed open = Time([&] {
    form1.SimuladordeHipoteca1->trigger();
    form1.Form4->repaint();
  });
  TForm4& simulator = *form1.Form4;
  QApplication::processEvents();
  // Euríbor + 0.75 revised every year, from 2.5 % the first year, over a
  // list of forty yearly values.
  QString euribor;
  for (int year = 0; year < 40; ++year) euribor += QStringLiteral("%1%2").arg(year ? "; " : "").arg(2.0 + (year % 7) * 0.25);
  simulator.Entrada->SetForm({.capital = "300000", .term = "40", .kind = hipoteca::loan::RateKind::kVariable,
                              .tin = "2,5", .spread = "0,75", .euribor = euribor.toStdString(), .opening_fee = "1",
                              .upfront_costs = "2000", .yearly_insurance = "350"});
  QApplication::processEvents();
  const Timed press = Time([&] {
    simulator.Entrada->ButtonCalcular->click();
    QApplication::processEvents();
    simulator.TabCuadro->GridCuadro->repaint();
  });
  simulator.TabsResultados->setCurrentWidget(simulator.TabGrafico);
  QApplication::processEvents();
  const Timed chart = Time([&] {
    simulator.Entrada->ButtonCalcular->click();
    QApplication::processEvents();
    simulator.TabGrafico->GraficoPrestamo->repaint();
  });
  const int months = simulator.TabCuadro->GridCuadro->Data().RowCount() - 1;

  form1.TabControl1->SetTabIndex(1);
  form1.RadioButton2->setChecked(true);
  form1.Edit4->setText(QStringLiteral("300000"));
  form1.Edit5->setText(QStringLiteral("3.25"));
  form1.Edit6->setText(QStringLiteral("480"));
  QApplication::processEvents();
  const Timed main_press = Time([&] {
    form1.Button3Click(form1.Button3);
    QApplication::processEvents();
    form1.StringGrid2->repaint();
  });
  std::printf("%.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %d\n", open.cpu, open.wall, press.cpu, press.wall, chart.cpu,
              chart.wall, main_press.cpu, main_press.wall, months);
  return months == 480 ? 0 : 1;
}

// Prints "cpu wall months products": "Calcular" with 8 bonificaciones
// until the window is drawn; the products the result took, to be sure they
// were read.
int SimulatorWithBonuses(int argc, char** argv) {
  Program program(argc, argv);
  TForm1& form1 = program.form1;
  form1.show();
  form1.SimuladordeHipoteca1->trigger();
  TForm4& simulator = *form1.Form4;
  QApplication::processEvents();
  QString euribor;
  for (int year = 0; year < 40; ++year) euribor += QStringLiteral("%1%2").arg(year ? "; " : "").arg(2.0 + (year % 7) * 0.25);
  hipoteca::loan::LoanForm form{.capital = "300000", .term = "40", .kind = hipoteca::loan::RateKind::kVariable,
                                .tin = "2,5", .spread = "0,75", .euribor = euribor.toStdString(), .opening_fee = "1",
                                .upfront_costs = "2000", .yearly_insurance = "350", .monthly_cost = "6"};
  for (int k = 0; k < 8; ++k)
    form.bonuses.push_back({"producto " + std::to_string(k + 1), "0,1", std::to_string(100 + 50 * k), true});
  simulator.Entrada->SetForm(form);
  QApplication::processEvents();
  const Timed press = Time([&] {
    simulator.Entrada->ButtonCalcular->click();
    QApplication::processEvents();
    simulator.repaint();
  });
  const auto& shown = simulator.Document().Current();
  const int months = shown ? static_cast<int>(shown->offer.result.rows.size()) : 0;
  const int products = shown ? static_cast<int>(shown->offer.inputs.bonuses.size()) : 0;
  std::printf("%.4f %.4f %d %d\n", press.cpu, press.wall, months, products);
  return months == 480 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "start-main") return Start(argc, argv, true);
  if (mode == "start-bare") return Start(argc, argv, false);
  if (mode == "start-empty") return Start(argc, argv, false, false);
  if (mode == "schedule") return Press(argc, argv, true);
  if (mode == "compound") return Press(argc, argv, false);
  if (mode == "simulator") return Simulator(argc, argv);
  if (mode == "simulator-bonuses") return SimulatorWithBonuses(argc, argv);
  std::fprintf(stderr,
               "usage: window_bench schedule|compound|start-main|start-bare|start-empty|simulator|simulator-bonuses\n");
  return 2;
}
