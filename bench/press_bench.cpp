// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of scripts/bench.sh that need no window, each printed as one
// line with its reference measured in the same run:
//
//   press_bench payment     the slowest payment press over a sweep of rates
//                           and terms, against plain stepping of the growth
//                           factor for about a second
//   press_bench export      a 1,000,000-month schedule written through the
//                           report's file writer, against the same bytes in
//                           128-byte write() calls
//   press_bench check SECS  the growth factor against plain stepping for
//                           random rates and terms, for SECS seconds
//
// Times are the process's processor time, so other work on the machine
// changes them little.
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "calc/extended.h"
#include "calc/growth_factor.h"
#include "calc/tables.h"
#include "report/file_writer.h"
#include "report/text_report.h"

namespace hipoteca {
namespace {

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A rate in percent as the entry field would hold it.
std::string RateText(double percent) {
  char text[64];
  std::snprintf(text, sizeof text, "%.12f", percent);
  return text;
}

double PressSeconds(const std::string& rate, const std::string& years) {
  Grid grid(kPaymentCols, kPaymentRows);
  const double start = CpuSeconds();
  try {
    BuildPaymentTable("100000", rate, years, grid);
  } catch (const FloatError&) {
  }
  return CpuSeconds() - start;
}

int Payment() {
  // 201 rates a decade apart over eleven decades, each positive and negative.
  constexpr int kRates = 201;
  const char* const terms[] = {"2147483647", "178956970", "1000000", "1000", "25"};
  double slowest = 0;
  std::string slowest_rate, slowest_years;
  int presses = 0;
  for (const char* years : terms) {
    for (int i = 0; i < kRates; ++i) {
      const double percent = std::pow(10.0, -7.0 + 11.0 * i / (kRates - 1));
      for (double sign : {1.0, -1.0}) {
        const std::string rate = RateText(sign * percent);
        const double seconds = PressSeconds(rate, years);
        ++presses;
        if (seconds > slowest) {
          slowest = seconds;
          slowest_rate = rate;
          slowest_years = years;
        }
      }
    }
  }
  // The slowest again, at its best of three, so a moment's noise does not
  // decide the figure.
  for (int i = 0; i < 3; ++i) slowest = std::min(slowest, PressSeconds(slowest_rate, slowest_years));

  // The reference: a rate whose factor creeps up one unit in the last place
  // per step, stepped for about a second.
  const float c = ToSingle(Mul(0.0001L, kOneTwelveHundredth));
  std::int64_t steps = 1 << 20;
  double reference = 0;
  for (;;) {
    const double start = CpuSeconds();
    volatile float g = GrowthFactorStepped(c, steps);
    (void)g;
    reference = CpuSeconds() - start;
    if (reference >= 0.8) break;
    steps = static_cast<std::int64_t>(static_cast<double>(steps) * std::min(16.0, 1.0 / std::max(reference, 1e-3)));
  }
  std::printf("payment press: slowest of %d %.3g ms (rate %s %%, %s years) = %.4f x plain stepping of %lld "
              "growth steps (%.2f s); target 50 ms\n",
              presses, slowest * 1e3, slowest_rate.c_str(), slowest_years.c_str(), slowest / reference,
              static_cast<long long>(steps), reference);
  return slowest <= 0.050 ? 0 : 1;
}

int Export() {
  Grid grid(kScheduleCols, kScheduleRows);
  PanelSnapshot panel;
  panel.tab_index = kScheduleTab;
  panel.captions = DesignCaptions(kScheduleTab, true);
  panel.entries = {"100000", "0.001", "1000000"};
  panel.grid = &grid;
  BuildSchedule(panel.entries[0], panel.entries[1], panel.entries[2], true, true, grid, panel.summary);

  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/hipoteca-bench-export.txt";
  double best = 1e9, best_reference = 1e9;
  std::size_t size = 0;
  for (int round = 0; round < 3; ++round) {
    double start = CpuSeconds();
    {
      FileWriter file(path);
      WriteTextReport(panel, 15, "", file);
      file.Close();
    }
    best = std::min(best, CpuSeconds() - start);

    const std::string bytes = ComposeTextReport(panel, 15, "");
    size = bytes.size();
    start = CpuSeconds();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::size_t done = 0; done < bytes.size(); done += 128) {
      const std::size_t part = std::min<std::size_t>(128, bytes.size() - done);
      if (::write(fd, bytes.data() + done, part) != static_cast<ssize_t>(part)) return 2;
    }
    ::close(fd);
    best_reference = std::min(best_reference, CpuSeconds() - start);
  }
  ::unlink(path.c_str());
  const double ratio = best / best_reference;
  std::printf("export of a 1,000,000-month schedule (%.0f MB): %.2f s = %.2f x the same bytes in 128-byte "
              "writes (%.2f s); target 2 x\n",
              static_cast<double>(size) / 1e6, best, ratio, best_reference);
  return ratio <= 2 ? 0 : 1;
}

// Random rates, log-spaced and of both signs, with random terms, and rates
// near the ones where 1 + c changes sign or where the factor moves by whole
// units in the last place.
int Check(double seconds) {
  std::mt19937_64 rng(std::random_device{}());
  std::uniform_real_distribution<double> exponent(-27, 2);
  std::uniform_real_distribution<double> unit(0, 1);
  const double stop = CpuSeconds() + seconds;
  long pairs = 0;
  while (CpuSeconds() < stop) {
    float c = static_cast<float>(std::exp2(exponent(rng)));
    if (unit(rng) < 0.5) c = -c;
    if (unit(rng) < 0.1) c = static_cast<float>(-2.0 + std::ldexp(unit(rng) - 0.5, -18));
    const std::int64_t n = static_cast<std::int64_t>(std::exp2(unit(rng) * 22.0));
    float fast = 0, plain = 0;
    int fast_fault = -1, plain_fault = -1;
    try {
      fast = GrowthFactor(c, n);
    } catch (const FloatError& e) {
      fast_fault = static_cast<int>(e.fault());
    }
    try {
      plain = GrowthFactorStepped(c, n);
    } catch (const FloatError& e) {
      plain_fault = static_cast<int>(e.fault());
    }
    ++pairs;
    if (fast_fault != plain_fault || std::bit_cast<std::uint32_t>(fast) != std::bit_cast<std::uint32_t>(plain)) {
      std::printf("growth factor: MISMATCH for c = %a, n = %lld: %a (%d) against %a (%d)\n", static_cast<double>(c),
                  static_cast<long long>(n), static_cast<double>(fast), fast_fault, static_cast<double>(plain),
                  plain_fault);
      return 1;
    }
  }
  std::printf("growth factor: %ld random (rate, term) pairs give the same bits and errors as plain stepping\n",
              pairs);
  return 0;
}

}  // namespace
}  // namespace hipoteca

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "payment") return hipoteca::Payment();
  if (mode == "export") return hipoteca::Export();
  if (mode == "check") return hipoteca::Check(argc > 2 ? std::atof(argv[2]) : 20);
  std::fprintf(stderr, "usage: press_bench payment|export|check [seconds]\n");
  return 2;
}
