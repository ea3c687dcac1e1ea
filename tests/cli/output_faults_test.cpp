// SPDX-License-Identifier: GPL-3.0-or-later
// hipoteca-informe as a process whose output fails: standard output closed,
// on a full disk, read by a reader that goes away, and a file size limit on
// standard output and on -o. Each ends at the first failing write with the
// file message (or quietly for a reader that left) and status 1, never by a
// signal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "command_process.h"

namespace {

namespace fs = std::filesystem;

using hipoteca::testing::Outcome;
using hipoteca::testing::OutputInto;
using hipoteca::testing::RunCommand;
using hipoteca::testing::WaitUntilFull;

void LimitFileSize(rlim_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A schedule whose report would run to terabytes: only a command that stops
// at the first failing write ends at all.
const std::vector<std::string> kEndless = {"amortizacion", "100000", "5", "1000", "--meses",
                                           "--ancho", "2000000000"};
const std::vector<std::string> kSmall = {"amortizacion", "100000", "5", "25", "--decimales"};

class OutputFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "salida_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The whole report of kSmall, as written to a file without any limit.
  std::string WholeReport() {
    const fs::path path = dir_ / "entero.txt";
    const Outcome o = RunCommand(kSmall, [&] {
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
    });
    EXPECT_TRUE(o.exited && o.status == 0) << o.err;
    return ReadFile(path);
  }

  fs::path dir_;
};

TEST_F(OutputFaults, FailingStandardOutputEndsAtOnceWithTheFileMessage) {
  const struct {
    const char* name;
    std::function<void()> prepare;
    const char* message;
  } cases[] = {
      {"closed", [] { close(1); }, "I/O error 1117.\n"},
      {"disk full", [] { dup2(open("/dev/full", O_WRONLY), 1); }, "I/O error 112.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunCommand(kEndless, c.prepare);
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.message);
  }
}

// The reader takes a few bytes and leaves, as `| head -c 10` does: the
// command ends quietly with status 1 instead of dying by SIGPIPE, also with
// SIGPIPE ignored by whoever started it.
TEST_F(OutputFaults, ReaderThatLeavesEndsTheCommandQuietly) {
  for (const bool sigpipe_ignored : {false, true}) {
    SCOPED_TRACE(sigpipe_ignored ? "SIGPIPE ignored" : "SIGPIPE default");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::string taken;
    const Outcome o = RunCommand(
        kEndless,
        [&] {
          OutputInto(out);
          if (sigpipe_ignored) signal(SIGPIPE, SIG_IGN);
        },
        [&](pid_t) {
          close(out[1]);
          char buf[10];
          for (ssize_t n; taken.size() < 10 && (n = read(out[0], buf, 10 - taken.size())) > 0;)
            taken.append(buf, static_cast<std::size_t>(n));
          close(out[0]);
        });
    EXPECT_TRUE(o.exited) << "signal " << o.status;
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(taken, "AMORTIZACI");
  }
  // A reader that is gone before the first byte.
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  close(out[0]);
  const Outcome o = RunCommand(kEndless, [&] { dup2(out[1], 1); });
  close(out[1]);
  EXPECT_TRUE(o.exited && o.status == 1) << o.status;
  EXPECT_EQ(o.err, "");
}

// The reader leaves while a write is under way: that write returns the bytes
// it passed on, not EPIPE, yet raises SIGPIPE all the same. The reader takes
// 8 KiB of a full pipe and waits until the command has filled that room
// again, so the command is then in the middle of its next 64 KiB write.
TEST_F(OutputFaults, ReaderThatLeavesDuringAWriteEndsTheCommandQuietly) {
  constexpr int kPipeSize = 64 * 1024;
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(fcntl(out[0], F_SETPIPE_SZ, kPipeSize), kPipeSize);
  bool refilled = false;
  const Outcome o = RunCommand(
      kEndless, [&] { OutputInto(out); },
      [&](pid_t) {
        close(out[1]);
        std::string taken;
        char buf[4096];
        for (ssize_t n; taken.size() < 8192 && (n = read(out[0], buf, std::min<std::size_t>(sizeof buf, 8192 - taken.size()))) > 0;)
          taken.append(buf, static_cast<std::size_t>(n));
        refilled = WaitUntilFull(out[0], kPipeSize);
        close(out[0]);
      });
  EXPECT_TRUE(refilled);
  EXPECT_TRUE(o.exited) << "signal " << o.status;
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "");
}

// A file size limit: "I/O error 223." instead of death by SIGXFSZ, and the
// file holds exactly what the system accepted, the start of the report.
TEST_F(OutputFaults, FileSizeLimitIsAFileError) {
  const std::string whole = WholeReport();
  ASSERT_GT(whole.size(), 1000u);
  for (const bool to_stdout : {true, false}) {
    SCOPED_TRACE(to_stdout ? "standard output" : "-o");
    const fs::path path = dir_ / "limitado.txt";
    std::vector<std::string> args = kSmall;
    if (!to_stdout) args.insert(args.end(), {"-o", path.string()});
    const Outcome o = RunCommand(args, [&] {
      if (to_stdout) dup2(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      LimitFileSize(1000);
    });
    EXPECT_TRUE(o.exited) << "signal " << o.status;
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "I/O error 223.\n");
    EXPECT_EQ(ReadFile(path), whole.substr(0, 1000));
  }
}

}  // namespace
