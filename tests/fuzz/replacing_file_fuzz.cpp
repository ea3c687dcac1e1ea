// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the file that appears only once complete: any target
// (none, a file, a link to a file, a link that leads nowhere, a folder), any
// writes, a file size limit that fails one of them, committed or dropped,
// beside hidden files of any name and age.
// - A commit that succeeds leaves exactly the bytes written under the name;
//   anything else leaves the older file as it was.
// - No hidden file of the export stays, and of the others only this
//   program's stale ones (its name, a day old) go, once an export made one.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>
#include <string>

#include "report/replacing_file.h"

using namespace hipoteca;
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// One folder for the whole run, emptied before every input and removed at
// the end (kept alive for that: no destructor runs before the removal).
const fs::path& Folder() {
  static const fs::path* const folder = [] {
    std::string pattern = (fs::temp_directory_path() / "replacing_fuzz_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
    return new fs::path(pattern);
  }();
  static const int removed_at_exit = std::atexit([] {
    std::error_code ignored;
    fs::remove_all(*folder, ignored);
  });
  (void)removed_at_exit;
  return *folder;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::set<std::string> Names() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder())) names.insert(entry.path().filename());
  return names;
}

bool IsStale(const std::string& name, bool old) {
  if (!old || name.size() != 16 || name.rfind(".hipoteca-", 0) != 0) return false;
  for (const char c : name.substr(10))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

enum class Target { kNone, kFile, kLinkToFile, kDanglingLink, kFolder };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IgnoreFileSizeSignal();
  FuzzedDataProvider in(data, size);
  const fs::path& folder = Folder();
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());

  // Hidden files of other exports, some a day old.
  std::set<std::string> expected_left;
  std::set<std::string> stale;
  const int others = in.ConsumeIntegralInRange(0, 3);
  for (int k = 0; k < others; ++k) {
    const std::string name = in.ConsumeBool() ? ".hipoteca-" + in.ConsumeBytesAsString(6)
                                              : in.ConsumeRandomLengthString(20);
    const bool old = in.ConsumeBool();
    if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos ||
        name == "." || name == ".." || name == "x.pdf" || name == "real.pdf" || expected_left.count(name) > 0)
      continue;
    WriteFile(folder / name, "other");
    if (old) fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::hours(25));
    (IsStale(name, old) ? stale : expected_left).insert(name);
  }

  const auto target = static_cast<Target>(in.ConsumeIntegralInRange(0, 4));
  const std::string older = in.ConsumeRandomLengthString(64);
  const fs::path path = folder / "x.pdf";
  fs::path holder = path;  // where the bytes end up
  switch (target) {
    case Target::kNone:
      break;
    case Target::kFile:
      WriteFile(path, older);
      break;
    case Target::kLinkToFile:
      holder = folder / "real.pdf";
      WriteFile(holder, older);
      fs::create_symlink("real.pdf", path);
      expected_left.insert("real.pdf");
      break;
    case Target::kDanglingLink:
      // Written in place: opening the link makes the file it names.
      holder = folder / "real.pdf";
      fs::create_symlink("real.pdf", path);
      expected_left.insert("real.pdf");
      break;
    case Target::kFolder:
      fs::create_directory(path);
      break;
  }

  std::string written;
  const int writes = in.ConsumeIntegralInRange(0, 8);
  std::vector<std::string> chunks;
  for (int k = 0; k < writes; ++k) chunks.push_back(in.ConsumeRandomLengthString(2000));
  const bool commit = in.ConsumeBool();
  const bool limited = in.ConsumeBool();
  const rlim_t limit = in.ConsumeIntegralInRange<rlim_t>(0, 20000);

  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  if (limited) {
    rlimit new_limit = old_limit;
    new_limit.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &new_limit);
  }
  bool made_hidden = false, committed = false, failed = false;
  try {
    ReplacingFile file(path.string());
    made_hidden = !file.temporary_path().empty();
    for (const std::string& chunk : chunks) {
      file.Write(chunk);
      written += chunk;
      file.Check();
    }
    if (commit) {
      file.Commit();
      committed = true;
    }
  } catch (const FileError&) {
    failed = true;
  }
  if (limited) setrlimit(RLIMIT_FSIZE, &old_limit);

  if (target == Target::kFolder && !failed) Fail("a folder taken for a file");
  if (committed) {
    if (ReadFile(holder) != written) Fail("the committed file does not hold the bytes written");
  } else if (target == Target::kFile || target == Target::kLinkToFile) {
    // Written in place only where no hidden file could be made: not here.
    if (ReadFile(holder) != older) Fail("a failed or dropped export changed the older file");
  } else if (target == Target::kNone && fs::exists(path)) {
    Fail("a failed or dropped export left a file");
  }

  std::set<std::string> expected = expected_left;
  if (target != Target::kNone || committed) expected.insert("x.pdf");
  if (!made_hidden) expected.insert(stale.begin(), stale.end());
  if (Names() != expected) Fail("hidden files left, or files of others gone");
  return 0;
}
