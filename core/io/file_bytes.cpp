#include "core/io/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/io/file_reason.h"
#include "core/io/rosterpad_error.h"

namespace rp {

namespace {

[[noreturn]] void Fail(const std::string& path, int err) {
  throw FileError(path, FileErrorMessage("无法打开文件", path, err));
}

// Reads the whole file; false when it does not exist and `missingIsError` is false.
bool ReadWhole(const std::string& path, std::string& bytes, bool missingIsError) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (!missingIsError && (errno == ENOENT || errno == ENOTDIR)) return false;
    Fail(path, errno);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(fd);
    Fail(path, err);
  }
  bytes.clear();
  if (S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      Fail(path, err);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

}  // namespace

bool ReadFileBytesIfPresent(const std::string& path, std::string& bytes) { return ReadWhole(path, bytes, false); }

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  ReadWhole(path, bytes, true);
  return bytes;
}

}  // namespace rp
