// The whole-file reader on POSIX systems: regular files only. A pipe, socket or device is refused
// before it is opened (opening some devices acts on them, and reading a pipe could wait forever);
// the open itself does not wait either, in case the name was given to such a thing meanwhile.
#include "core/io/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/io/file_reason.h"

namespace rp {

namespace {

// 0 for a regular file, EISDIR for a folder, kNotRegularFile for anything else.
int KindError(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
}

int ReadOpenFile(int fd, std::string& bytes, std::uint64_t largest) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  if (const int err = KindError(st)) return err;
  if (static_cast<std::uint64_t>(st.st_size) > largest) return kFileTooLarge;
  // A regular file never blocks; the flag only kept the open from waiting.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  bytes.clear();
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    if (bytes.size() + static_cast<size_t>(n) > largest) return kFileTooLarge;  // it grew meanwhile
    bytes.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

int ReadWholeFile(const std::string& path, std::string& bytes, std::uint64_t largest) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno;
  if (const int err = KindError(st)) return err;
  if (static_cast<std::uint64_t>(st.st_size) > largest) return kFileTooLarge;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  const int err = ReadOpenFile(fd, bytes, largest);
  close(fd);
  return err;
}

}  // namespace rp
