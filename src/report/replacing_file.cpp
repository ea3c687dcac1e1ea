#include "report/replacing_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hipoteca {
namespace {

[[noreturn]] void Raise(int posix_errno) { throw FileError(FileErrorCode(posix_errno)); }

// The folder part of a path, with its final "/"; empty for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& path) : target_(path) {
  if (path.empty()) Raise(ENOENT);

  struct stat info {};
  mode_t mode = 0666 & ~CurrentUmask();
  bool in_place = false;
  bool exists = false;
  if (::lstat(path.c_str(), &info) == 0) {
    exists = true;
    if (S_ISLNK(info.st_mode)) {
      // Replace what the link leads to, not the link.
      char resolved[PATH_MAX];
      struct stat led_to {};
      if (::realpath(path.c_str(), resolved) != nullptr && ::stat(resolved, &led_to) == 0 &&
          S_ISREG(led_to.st_mode)) {
        target_ = resolved;
        info = led_to;
      } else {
        in_place = true;
      }
    } else if (!S_ISREG(info.st_mode)) {
      in_place = true;
    }
    if (!in_place) {
      // A file the user may not write stays as it is, although its folder
      // would let a new one take its place.
      if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) Raise(errno);
      mode = info.st_mode & 07777;
    }
  } else if (errno != ENOENT) {
    Raise(errno);
  }

  if (in_place) {
    writer_.emplace(path);
    return;
  }

  std::string hidden = FolderOf(target_) + ".hipoteca-XXXXXX";
  const int fd = ::mkostemp(hidden.data(), O_CLOEXEC);
  if (fd < 0) {
    // A file the user may write in a folder where nothing new may be made
    // is written in place, as the report file would be.
    if (exists) {
      writer_.emplace(target_);
      return;
    }
    Raise(errno);
  }
  const bool moded = ::fchmod(fd, mode) == 0;
  const int chmod_errno = errno;
  ::close(fd);
  try {
    if (!moded) Raise(chmod_errno);
    writer_.emplace(hidden);
  } catch (...) {
    ::unlink(hidden.c_str());  // no destructor runs for a constructor that throws
    throw;
  }
  temporary_ = hidden;
}

ReplacingFile::~ReplacingFile() {
  if (!committed_ && !temporary_.empty()) {
    writer_.reset();  // closed before it goes
    ::unlink(temporary_.c_str());
  }
}

void ReplacingFile::Commit() {
  writer_->Close();
  if (!temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) Raise(errno);
  committed_ = true;
}

}  // namespace hipoteca
