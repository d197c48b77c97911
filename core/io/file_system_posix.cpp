// FileSystem on POSIX systems (Linux, the BSDs, macOS).
#include "core/io/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace rp {

namespace {

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int Result(int status) { return status == 0 ? 0 : errno; }

// The text of the symbolic link at `path`, whose lstat gave `size` (0 on some file systems).
int ReadLink(const std::string& path, off_t size, std::string& text) {
  for (std::size_t room = size > 0 ? static_cast<std::size_t>(size) + 1 : 256;; room *= 2) {
    text.resize(room);
    const ssize_t n = readlink(path.c_str(), &text[0], room);
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) < room) {
      text.resize(static_cast<std::size_t>(n));
      return 0;
    }
  }
}

// Where the link at `link` whose text is `text` points: `text` itself when absolute, else
// `text` in the folder of `link`.
std::string LinkTarget(const std::string& link, const std::string& text) {
  if (!text.empty() && text[0] == '/') return text;
  const std::size_t slash = link.rfind('/');
  return slash == std::string::npos ? text : link.substr(0, slash + 1) + text;
}

// Gives the new file `fd` the owner and group of `old` where this process may: root may give
// both; another user only a group it belongs to. What may not be given stays this process's.
void KeepOwner(int fd, const struct stat& old) {
  struct stat made {};
  if (fstat(fd, &made) != 0 || (made.st_uid == old.st_uid && made.st_gid == old.st_gid)) return;
  if (fchown(fd, old.st_uid, old.st_gid) == 0) return;
  if (made.st_gid != old.st_gid) (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

class PosixFileSystem : public FileSystem {
 public:
  int FindSaveTarget(const std::string& path, SaveTarget& target) override {
    target = SaveTarget();
    target.path = path;
    struct stat st {};
    for (int hops = 0;; ++hops) {
      if (lstat(target.path.c_str(), &st) != 0) {
        // Nothing there (or no folder on the way): the save creates it, or reports why it cannot.
        return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
      }
      if (!S_ISLNK(st.st_mode)) break;
      target.link = true;
      if (hops == 40) return ELOOP;
      std::string text;
      if (const int err = ReadLink(target.path, st.st_size, text)) return err;
      target.path = LinkTarget(target.path, text);
    }
    target.exists = true;
    target.folder = S_ISDIR(st.st_mode);
    target.regular = S_ISREG(st.st_mode);
    // access() lets root write anything; the bits say what the file's owner meant.
    target.readOnly = target.regular && ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                                         (access(target.path.c_str(), W_OK) != 0 && errno == EACCES));
    target.links = static_cast<unsigned long>(st.st_nlink);
    return 0;
  }

  int CreateNew(const std::string& path, const std::string& like, Handle& handle) override {
    struct stat old {};
    const bool replacing = stat(like.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = replacing ? (old.st_mode & 07777) : NewFileMode();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    // Owner first: a change of owner clears the set-id bits that fchmod then restores.
    if (replacing) KeepOwner(fd, old);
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
  int RenameNoReplace(const std::string& from, const std::string& to) override {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot rename so: a second name made only when free, then the first dropped.
#endif
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    unlink(from.c_str());
    return 0;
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
  // The boot's id and the start time in clock ticks after the boot (field 22 of /proc/<pid>/stat,
  // counted after the name in parentheses, which may hold blanks). Empty without /proc.
  std::string ProcessStartTime(long pid) override {
    if (pid <= 0) return std::string();
    const std::string stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::string();
    std::size_t at = close + 1;
    for (int field = 3; field <= 22; ++field) {  // the state is field 3
      while (at < stat.size() && stat[at] == ' ') ++at;
      const std::size_t end = std::min(stat.find(' ', at), stat.size());
      if (field == 22) {
        if (end == at) return std::string();
        std::string boot = ReadSmallFile("/proc/sys/kernel/random/boot_id");
        while (!boot.empty() && (boot.back() == '\n' || boot.back() == ' ')) boot.pop_back();
        return boot + ":" + stat.substr(at, end - at);
      }
      at = end;
    }
    return std::string();
  }

 private:
  // The first few kilobytes of a small system file; empty when it cannot be read.
  static std::string ReadSmallFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string();
    char buffer[4096];
    std::string text;
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0 && text.size() < 16384) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
  }
};

}  // namespace

FileSystem& NativeFileSystem() {
  static PosixFileSystem fileSystem;
  return fileSystem;
}

bool IsPathSeparator(char c) { return c == '/'; }

}  // namespace rp
