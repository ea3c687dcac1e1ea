// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/replacing_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "temp_files.h"

namespace hipoteca {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WithFileSizeLimit;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

// A new file shows up under its name only once complete, with the mode the
// umask gives a new report file.
TEST(ReplacingFile, NewFileAppearsWhenCommitted) {
  TempDir dir("replacing_file");
  const std::string path = dir / "recibos.pdf";
  {
    ReplacingFile file(path);
    file.Write("%PDF-1.4 ");
    file.Write("...");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(fs::path(file.temporary_path()).parent_path(), fs::path(path).parent_path());
    file.Commit();
  }
  EXPECT_EQ(ReadFile(path), "%PDF-1.4 ...");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"recibos.pdf"});
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(ModeOf(path), 0666 & ~mask);
}

// Through a link the file it leads to is replaced and keeps its mode; the
// link stays a link.
TEST(ReplacingFile, ReplacesThroughALinkKeepingTheMode) {
  TempDir dir("replacing_file");
  const std::string target = dir / "old.pdf";
  const std::string link = dir / "link.pdf";
  WriteFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  fs::create_symlink(target, link);
  ReplacingFile file(link);
  file.Write("new");
  file.Commit();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.pdf", "old.pdf"}));
}

// A write that fails, or a file dropped before it is committed, leaves the
// old file as it was and no hidden file behind.
TEST(ReplacingFile, FailureKeepsTheOldFile) {
  TempDir dir("replacing_file");
  const std::string path = dir / "x.pdf";
  WriteFile(path, "complete old file");

  int code = 0;
  ASSERT_NO_FATAL_FAILURE(WithFileSizeLimit(300, [&] {
    try {
      ReplacingFile file(path);
      file.Write(std::string(1000, 'x'));
      file.Commit();
    } catch (const FileError& error) {
      code = error.code();
    }
  }));
  EXPECT_EQ(code, 223);

  {
    ReplacingFile dropped(path);
    dropped.Write("never committed");
  }
  EXPECT_EQ(ReadFile(path), "complete old file");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"x.pdf"});
}

// Hidden files an export killed outright left behind: this program's own
// (its prefix and six letters or digits, a regular file of this user's)
// that nothing has written to for a day go at the next export to the
// folder; everything else stays.
TEST(ReplacingFile, StaleHiddenFilesOfADayAgoGo) {
  TempDir dir("replacing_file");
  const auto aged = [&](const std::string& name, int hours) {
    const std::string path = dir / name;
    if (name.back() == '/') {
      fs::create_directory(path);
    } else {
      WriteFile(path, "left over");
    }
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours));
  };
  aged(".hipoteca-Ab3dE9", 25);    // stale
  aged(".hipoteca-Zz0zZ0", 23);    // less than a day: an export may be writing it
  aged(".hipoteca-notes", 48);     // not a name the program makes
  aged(".hipoteca-Ab3dE-", 48);
  aged("hipoteca-Ab3dE9", 48);
  aged(".hipoteca-Dir123/", 48);   // a folder
  std::vector<std::string> kept = {".hipoteca-Ab3dE-", ".hipoteca-Dir123", ".hipoteca-Zz0zZ0",
                                   ".hipoteca-notes", "hipoteca-Ab3dE9", "x.pdf"};
  if (::geteuid() == 0) {  // only root can give a file away
    aged(".hipoteca-Other1", 48);
    ASSERT_EQ(::chown((dir / ".hipoteca-Other1").c_str(), 4321, 4321), 0);
    kept.push_back(".hipoteca-Other1");
    std::sort(kept.begin(), kept.end());
  }
  ReplacingFile file(dir / "x.pdf");
  file.Write("new");
  file.Commit();
  EXPECT_EQ(dir.Names(), kept);
}

// What cannot be swapped for a new file is written in place, as the report
// file is, with the same codes when that fails.
TEST(ReplacingFile, ErrorsAndTargetsWrittenInPlace) {
  TempDir dir("replacing_file");
  fs::create_directory(dir / "folder");
  struct Case {
    std::string path;
    int code;  // 0: no failure
  };
  const Case cases[] = {
      {dir / "no/such/folder/x.pdf", 3},
      {dir / "folder", 5},
      {"", 3},
      {"/dev/full", 112},
      {"/dev/null", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int code = 0;
    try {
      ReplacingFile file(c.path);
      file.Write(std::string(4096, 'x'));
      file.Commit();
    } catch (const FileError& error) {
      code = error.code();
    }
    EXPECT_EQ(code, c.code);
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"folder"});
}

// Permission bits decide as they do for the report file: a read-only file
// is refused although its folder is writable, and a writable file in a
// read-only folder is written in place. Root overrides the bits; the test
// runs once more without that power.
TEST(ReplacingFile, ReadOnlyFileOrFolder) {
  TempDir dir("replacing_file");
  const std::string read_only = dir / "solo_lectura.pdf";
  WriteFile(read_only, "contenido");
  ASSERT_EQ(::chmod(read_only.c_str(), 0444), 0);
  if (::access(read_only.c_str(), W_OK) == 0)
    GTEST_SKIP() << "root overrides permission bits; ctest repeats this case without that power";
  int code = 0;
  try {
    ReplacingFile file(read_only);
  } catch (const FileError& error) {
    code = error.code();
  }
  EXPECT_EQ(code, 5);
  EXPECT_EQ(ReadFile(read_only), "contenido");

  fs::create_directory(dir / "carpeta");
  const std::string writable = dir / "carpeta/x.pdf";
  WriteFile(writable, "old");
  ASSERT_EQ(::chmod((dir / "carpeta").c_str(), 0555), 0);
  {
    ReplacingFile file(writable);
    file.Write("new");
    file.Commit();
  }
  EXPECT_EQ(ReadFile(writable), "new");
  ::chmod((dir / "carpeta").c_str(), 0755);
}

}  // namespace
}  // namespace hipoteca
