// Folders and their entries on POSIX systems: names are bytes, whatever their encoding.
#include "core/io/file_system_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rp {

namespace {

PathKind KindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return PathKind::Regular;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  return PathKind::Other;
}

}  // namespace

// lstat runs first so that `link` describes the name itself. stat runs only when a link is
// followed; otherwise the lstat result already is the answer.
PathStatus StatPath(const std::string& path, bool follow) {
  PathStatus status;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    status.error = errno;
    return status;
  }
  status.link = S_ISLNK(st.st_mode);
  if (status.link && follow && stat(path.c_str(), &st) != 0) {
    status.error = errno;  // ENOENT: it leads nowhere; ELOOP: round in circles
    return status;
  }
  // When not following, a link is Other whatever it points at, and device and inode are the link's
  // own.
  status.kind = status.link && !follow ? PathKind::Other : KindOf(st);
  status.device = static_cast<std::uint64_t>(st.st_dev);
  status.inode = static_cast<std::uint64_t>(st.st_ino);
  return status;
}

// Only ENAMETOOLONG from the joined path starts the fallback. The folder is opened and fstatat
// looks up the bare name relative to it, repeating StatPath's lstat-then-stat steps. If the folder
// cannot be opened or the lookup fails, the ENAMETOOLONG status stands.
PathStatus StatEntry(const std::string& folder, const std::string& name, bool follow) {
  PathStatus status = StatPath(JoinPath(folder, name), follow);
  if (status.error != ENAMETOOLONG) return status;
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return status;
  struct stat st {};
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    status = PathStatus();
    status.link = S_ISLNK(st.st_mode);
    if (status.link && follow && fstatat(dir, name.c_str(), &st, 0) != 0) {
      status.error = errno;
    } else {
      status.kind = status.link && !follow ? PathKind::Other : KindOf(st);
      status.device = static_cast<std::uint64_t>(st.st_dev);
      status.inode = static_cast<std::uint64_t>(st.st_ino);
    }
  }
  close(dir);
  return status;
}

int ListFolderNames(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(folder.c_str());
  if (!dir) return errno;
  for (;;) {
    // readdir returns null both at the end and on error, and only errno tells them apart. errno is
    // therefore reset before each call, and whatever is left after the loop becomes the result.
    errno = 0;
    const dirent* entry = readdir(dir);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int err = errno;
  closedir(dir);
  return err;
}

int ReadableError(const std::string& path) { return access(path.c_str(), R_OK) == 0 ? 0 : errno; }

int MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }

int RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : errno; }

std::string JoinPath(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, and a folder already ending in '/' gets no second one.
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace rp
