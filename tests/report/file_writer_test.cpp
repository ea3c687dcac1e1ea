// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/file_writer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/tables.h"
#include "report/text_report.h"
#include "../sanitizers.h"
#include "temp_files.h"

namespace hipoteca {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WithFileSizeLimit;

int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

// The compound panel of 1000 at 7 % over 10 years: 484 bytes, so the report
// fills the buffer three times and leaves 100 bytes for the close.
struct CompoundReport {
  CompoundReport() : grid(kCompoundCols, kCompoundRows) {
    BuildCompoundTable("1000", "7", "10", grid);
    panel.tab_index = kCompoundTab;
    panel.captions = DesignCaptions(kCompoundTab);
    panel.entries = {"1000", "7", "10"};
    panel.grid = &grid;
  }
  std::string Bytes() const { return ComposeTextReport(panel, 15, ""); }
  Grid grid;
  PanelSnapshot panel;
};

// Expects the file error of `code` with its exact message.
template <class Action>
void ExpectFileError(int code, const std::string& message, Action action) {
  try {
    action();
    ADD_FAILURE() << "no FileError, expected " << message;
  } catch (const FileError& error) {
    EXPECT_EQ(error.code(), code);
    EXPECT_STREQ(error.what(), message.c_str());
  }
}

TEST(FileWriter, WritesTheReportByteForByte) {
  TempDir dir("file_writer");
  const std::string path = dir / "informe";
  std::ofstream(path) << "an older and much longer content that must disappear entirely\n";
  CompoundReport report;
  ASSERT_EQ(report.Bytes().size(), 484u);
  {
    FileWriter file(path);
    WriteTextReport(report.panel, 15, "", file);
    file.Close();
  }
  EXPECT_EQ(ReadFile(path), report.Bytes());
}

// Nothing reaches the file before 128 bytes are waiting, then exactly 128.
TEST(FileWriter, HandsTheBufferOverOnlyWhenFull) {
  TempDir dir("file_writer");
  const std::string path = dir / "x.txt";
  FileWriter file(path);
  file.Write(std::string(127, 'a'));
  file.Check();
  EXPECT_EQ(fs::file_size(path), 0u);
  file.Write("bc");
  file.Check();
  EXPECT_EQ(fs::file_size(path), 128u);
  file.Close();
  EXPECT_EQ(ReadFile(path), std::string(127, 'a') + "bc");
}

TEST(FileWriter, CreationFailuresLeaveNoFileBehind) {
  TempDir dir("file_writer");
  std::ofstream(dir / "plain") << "x";
  fs::create_directory(dir / "folder");
  const struct {
    std::string path;
    int code;
    const char* message;
  } cases[] = {
      {dir / "missing/informe.txt", 3, "Invalid filename"},
      {dir / "plain/informe.txt", 3, "Invalid filename"},  // a file where a folder should be
      {"", 3, "Invalid filename"},
      {dir / "folder", 5, "File access denied"},
      {dir / std::string(300, 'n'), 206, "I/O error 206"},
  };
  const int descriptors = OpenDescriptors();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ExpectFileError(c.code, c.message, [&] { FileWriter file(c.path); });
    EXPECT_EQ(OpenDescriptors(), descriptors);
  }
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(ReadFile(dir / "plain"), "x");
}

// /dev/full takes the open and refuses every write: the failure shows at the
// first check after the buffer filled, and the descriptor is gone then.
TEST(FileWriter, DiskFullIsRaisedAtTheCheckAfterTheBufferFills) {
  const int descriptors = OpenDescriptors();
  FileWriter file("/dev/full");
  file.Write(std::string(100, 'a'));
  file.Check();
  file.Write(std::string(28, 'b'));
  ExpectFileError(112, "I/O error 112", [&] { file.Check(); });
  EXPECT_EQ(OpenDescriptors(), descriptors);
  file.Write("more");  // after a failure nothing is written or raised again
  file.Check();
  file.Close();
}

TEST(FileWriter, DiskFullIsRaisedAtTheCloseForTheLastBytes) {
  const int descriptors = OpenDescriptors();
  FileWriter file("/dev/full");
  file.Write("short");
  file.Check();
  ExpectFileError(112, "I/O error 112", [&] { file.Close(); });
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

// A file size limit stops the writes part-way through a buffer: the bytes
// that reached the file stay and the report ends there.
TEST(FileWriter, PartOfTheReportStaysAfterAWriteFailure) {
  TempDir dir("file_writer");
  const std::string path = dir / "partial.txt";
  CompoundReport report;
  ASSERT_NO_FATAL_FAILURE(WithFileSizeLimit(300, [&] {
    ExpectFileError(223, "I/O error 223", [&] {
      FileWriter file(path);
      WriteTextReport(report.panel, 15, "", file);
      file.Close();
    });
  }));
  EXPECT_EQ(ReadFile(path), report.Bytes().substr(0, 300));
}

TEST(FileWriter, TooManyOpenFiles) {
#if HIPOTECA_UNDER_ASAN
  // The sanitizers' runtime needs a pipe to check memory; with no descriptor
  // left it reports faults of its own.
  GTEST_SKIP() << "no descriptors to spare for the sanitizer runtime";
#endif
  TempDir dir("file_writer");
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old_limit), 0);
  rlimit limit = old_limit;
  limit.rlim_cur = 0;  // no descriptor at all can be opened now
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  int code = 0;
  std::string message;
  try {
    FileWriter file(dir / "x.txt");
  } catch (const FileError& error) {
    code = error.code();
    message = error.what();
  }
  setrlimit(RLIMIT_NOFILE, &old_limit);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(message, "Too many open files");
}

// A FIFO nobody reads would block the window for good; it fails at once.
TEST(FileWriter, FifoWithoutReaderFailsInsteadOfWaiting) {
  TempDir dir("file_writer");
  const std::string path = dir / "fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  ExpectFileError(55, "I/O error 55", [&] { FileWriter file(path); });
}

// A reader that goes away gives a file error, not a SIGPIPE that ends the
// program.
TEST(FileWriter, ReaderGoneIsAFileError) {
  TempDir dir("file_writer");
  const std::string path = dir / "fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FileWriter file(path);
  close(reader);
  file.Write(std::string(FileWriter::kBufferSize, 'x'));
  ExpectFileError(109, "I/O error 109", [&] { file.Check(); });
}

// Root ignores permission bits; ctest runs this test once more without the
// override capabilities (setpriv), where it does not skip.
TEST(FileWriter, ReadOnlyFileIsAccessDeniedAndKeepsItsContents) {
  TempDir dir("file_writer");
  const std::string path = dir / "solo_lectura.txt";
  std::ofstream(path) << "contenido";
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  if (access(path.c_str(), W_OK) == 0)
    GTEST_SKIP() << "root overrides permission bits; ctest repeats this case without that power";
  ExpectFileError(5, "File access denied", [&] { FileWriter file(path); });
  EXPECT_EQ(ReadFile(path), "contenido");
}

TEST(FileWriter, MessagesOfTheCodes) {
  const struct {
    int code;
    const char* message;
  } cases[] = {
      {2, "File not found"},   {3, "Invalid filename"},        {4, "Too many open files"},
      {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {32, "I/O error 32"},     {1117, "I/O error 1117"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileErrorMessage(c.code), c.message) << c.code;
}

}  // namespace
}  // namespace hipoteca
