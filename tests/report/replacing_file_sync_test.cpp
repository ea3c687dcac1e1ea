// SPDX-License-Identifier: GPL-3.0-or-later
// A replacing file is durable: its bytes reach the disk before it takes the
// name, and the folder's entry right after. The calls are seen through this
// program's own fsync and rename, which note each call and pass it on to the
// system (or fail it, for a disk that cannot keep the bytes).
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "report/replacing_file.h"
#include "temp_files.h"

namespace {

std::vector<std::string> g_calls;
int g_fsync_errno = 0;  // set: fsync fails with it

std::string NameOf(const char* path) { return std::filesystem::path(path).filename(); }

std::string NameOfDescriptor(int fd) {
  char path[PATH_MAX] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  if (readlink(link.c_str(), path, sizeof path - 1) < 0) return "?";
  return NameOf(path);
}

}  // namespace

extern "C" int fsync(int fd) {
  g_calls.push_back("fsync " + NameOfDescriptor(fd));
  if (g_fsync_errno != 0) {
    errno = g_fsync_errno;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
  g_calls.push_back("rename " + NameOf(from) + " " + NameOf(to));
  return static_cast<int>(syscall(SYS_rename, from, to));
}

namespace hipoteca {
namespace {

using testing::ReadFile;
using testing::TempDir;

TEST(ReplacingFileSync, BytesReachTheDiskBeforeTheName) {
  TempDir dir("replacing_sync");
  const std::string folder = std::filesystem::path(dir / "x.pdf").parent_path().filename();
  g_calls.clear();
  std::string hidden;
  {
    ReplacingFile file(dir / "x.pdf");
    hidden = NameOf(file.temporary_path().c_str());
    file.Write("%PDF-1.4 ...");
    file.Commit();
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"fsync " + hidden, "rename " + hidden + " x.pdf", "fsync " + folder}));
  EXPECT_EQ(ReadFile(dir / "x.pdf"), "%PDF-1.4 ...");
}

// A disk that cannot keep the bytes fails the export before the rename:
// the older file stays and the hidden one goes.
TEST(ReplacingFileSync, FailedSyncKeepsTheOlderFile) {
  TempDir dir("replacing_sync");
  std::ofstream(dir / "x.pdf") << "older";
  g_fsync_errno = EIO;
  int code = 0;
  try {
    ReplacingFile file(dir / "x.pdf");
    file.Write("new");
    file.Commit();
  } catch (const FileError& error) {
    code = error.code();
  }
  g_fsync_errno = 0;
  EXPECT_EQ(code, 1117);
  EXPECT_EQ(ReadFile(dir / "x.pdf"), "older");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"x.pdf"});
}

}  // namespace
}  // namespace hipoteca
