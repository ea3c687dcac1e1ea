// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the text report's failure points: a sink that fails at
// a random write, and the file writer over a file that cannot grow past a
// random multiple of 128 bytes. What reached the sink must be an exact
// prefix of the whole report (for the file writer, cut at the 128-byte
// boundary), and the failure must end the report. The report through the
// UTF-8 sink must be the whole report converted at once, every CR LF an LF.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "calc/cp1252.h"
#include "random_panel.h"
#include "report/file_writer.h"
#include "report/text_report.h"

using namespace hipoteca;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

struct SinkFailure {};

// Keeps what it is given up to its failing write, of which it keeps a part;
// from then on it keeps nothing and its next Check() throws.
class FailingSink : public ReportSink {
 public:
  FailingSink(long fail_at, std::size_t part) : fail_at_(fail_at), part_(part) {}
  void Write(std::string_view bytes) override {
    if (failed_) {
      ++writes_after_failure_;
      return;
    }
    if (writes_++ == fail_at_) {
      failed_ = true;
      kept_.append(bytes.substr(0, std::min(part_, bytes.size())));
      return;
    }
    kept_.append(bytes);
  }
  void Check() override {
    if (failed_) throw SinkFailure{};
  }
  std::string kept_;
  bool failed_ = false;
  long writes_ = 0;
  long writes_after_failure_ = 0;

 private:
  long fail_at_;
  std::size_t part_;
};

// A file of `size` bytes that refuses to grow: writes past its end fail.
int SealedFile(std::size_t size) {
  const int fd = memfd_create("informe", MFD_ALLOW_SEALING);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0 || fcntl(fd, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK) != 0)
    Fail("memfd");
  return fd;
}

std::string Contents(int fd, std::size_t size) {
  std::string text(size, '\0');
  if (pread(fd, text.data(), size, 0) != static_cast<ssize_t>(size)) Fail("pread");
  return text;
}

class Collected : public ReportSink {
 public:
  void Write(std::string_view bytes) override { text_ += bytes; }
  std::string text_;
};

std::string WithoutCrOfCrLf(std::string_view text) {
  std::string lines;
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] != '\r' || k + 1 == text.size() || text[k + 1] != '\n') lines += text[k];
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::int32_t width = in.ConsumeIntegralInRange(-20, 600);
  const std::string separator = in.ConsumeRandomLengthString(8);
  const long fail_at = in.ConsumeIntegralInRange(0, 400);
  const std::size_t part = in.ConsumeIntegralInRange<std::size_t>(0, 700);
  const std::size_t blocks = in.ConsumeIntegralInRange<std::size_t>(0, 40);
  const RandomPanel panel = MakeRandomPanel(in, 30);
  const std::string whole = ComposeTextReport(panel.snapshot, width, separator);

  Collected utf8_lines;
  Utf8LineSink utf8(utf8_lines);
  WriteTextReport(panel.snapshot, width, separator, utf8);
  utf8.Finish();
  if (utf8_lines.text_ != Cp1252ToUtf8(WithoutCrOfCrLf(whole))) Fail("the UTF-8 report is not the report converted");

  FailingSink sink(fail_at, part);
  bool ended = false;
  try {
    WriteTextReport(panel.snapshot, width, separator, sink);
  } catch (const SinkFailure&) {
    ended = true;
  }
  if (whole.compare(0, sink.kept_.size(), sink.kept_) != 0) Fail("the part written is not the report's start");
  if (ended != sink.failed_) Fail("a failed write did not end the report");
  if (!sink.failed_ && sink.kept_ != whole) Fail("the report differs from ComposeTextReport");
  // Blanks of a wide cell come in slices; beyond those, nothing is written
  // after a failure.
  if (sink.writes_after_failure_ > 4 + (width > 0 ? width / 64 : 0)) Fail("the report went on after a failure");

  const std::size_t cut = blocks * FileWriter::kBufferSize;
  const int fd = SealedFile(cut);
  bool raised = false;
  try {
    FileWriter file(FileWriter::Borrowed{fd});
    WriteTextReport(panel.snapshot, width, separator, file);
    file.Close();
  } catch (const FileError&) {
    raised = true;
  }
  if (raised != (whole.size() > cut)) Fail("the file writer's failure was not raised");
  const std::string kept = Contents(fd, std::min(cut, whole.size()));
  close(fd);
  if (kept != whole.substr(0, kept.size())) Fail("the file does not hold the report's start");
  return 0;
}
