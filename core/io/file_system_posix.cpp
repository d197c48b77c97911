// FileSystem on POSIX systems (Linux, the BSDs, macOS).
#include "core/io/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rp {

namespace {

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int Result(int status) { return status == 0 ? 0 : errno; }

class PosixFileSystem : public FileSystem {
 public:
  int CreateNew(const std::string& path, const std::string& like, Handle& handle) override {
    struct stat old {};
    const mode_t mode = (stat(like.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ? (old.st_mode & 07777)
                                                                                : NewFileMode();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    // Set after creating, so that the umask does not narrow the mode of the file replaced.
    if (fchmod(fd, mode) != 0) {
      const int err = errno;
      close(fd);
      unlink(path.c_str());
      return err;
    }
    handle = fd;
    return 0;
  }

  int Write(Handle handle, const char* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t n = write(static_cast<int>(handle), data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return 0;
  }

  int Sync(Handle handle) override { return Result(fsync(static_cast<int>(handle))); }
  int Close(Handle handle) override { return Result(close(static_cast<int>(handle))); }
  int Rename(const std::string& from, const std::string& to) override {
    return Result(rename(from.c_str(), to.c_str()));
  }
  int Remove(const std::string& path) override { return Result(unlink(path.c_str())); }

  void SyncFolder(const std::string& folder) override {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    fsync(dir);
    close(dir);
  }

  std::vector<std::string> ListFolder(const std::string& folder) override {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
  }

  long ProcessId() override { return static_cast<long>(getpid()); }
  bool ProcessIsAlive(long pid) override {
    if (pid <= 0 || static_cast<long>(static_cast<pid_t>(pid)) != pid) return false;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
  }
};

}  // namespace

FileSystem& NativeFileSystem() {
  static PosixFileSystem fileSystem;
  return fileSystem;
}

bool IsPathSeparator(char c) { return c == '/'; }

}  // namespace rp
