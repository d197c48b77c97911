/*
 * Replaces a file in one step. The bytes go to a fresh temporary file in the same folder, which
 * takes the old file's permissions (or the umask's defaults), and a rename then puts it in place
 * of the target. On any failure the temporary file is closed and deleted, and a FileError is
 * raised, so the old file stays whole. With Durability::Synced, the data and then the folder are
 * flushed to disk. A test hook makes a chosen stage fail with EIO.
 */
#include "core/atomic_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/file_reason.h"
#include "core/rosterpad_error.h"

namespace rp {

namespace {

std::atomic<AtomicWriteStage> g_failAt{AtomicWriteStage::None};

// When the stage matches the test setting, this sets errno to EIO, so Fail reports it as if a real
// call had failed.
bool Fails(AtomicWriteStage stage) {
  if (g_failAt.load() == stage) {
    errno = EIO;
    return true;
  }
  return false;
}

// 'a.pdf' gives '.', '/a.pdf' gives '/', and '/x/a.pdf' gives '/x'.
std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once. A umask of
  // 022 gives 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

[[noreturn]] void Fail(const std::string& path, const std::string& what, int err, int fd,
                       const std::string& temp) {
  if (fd >= 0) close(fd);
  if (!temp.empty()) unlink(temp.c_str());
  throw FileError(path, FileErrorMessage(what, path, err));
}

}  // namespace

void SetAtomicWriteFailureForTesting(AtomicWriteStage stage) { g_failAt.store(stage); }

void WriteFileAtomically(const std::string& path, const std::string& bytes, Durability durability) {
  std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  // The temporary file lies in the target's folder, so rename stays on one file system; 'out.pdf'
  // gives './.out.pdf.XXXXXX', and mkstemp fills in the X's.
  std::string temp = FolderOf(path) + "/." + base + ".XXXXXX";
  int fd = Fails(AtomicWriteStage::Open) ? -1 : mkstemp(temp.data());
  if (fd < 0) Fail(path, "无法写入文件", errno, -1, "");

  struct stat old {};
  // An existing regular target keeps its permission bits, including setuid, setgid and sticky,
  // through the replace.
  mode_t mode = (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ? (old.st_mode & 07777)
                                                                        : NewFileMode();
  if (fchmod(fd, mode) != 0) Fail(path, "无法写入文件", errno, fd, temp);

  const char* p = bytes.data();
  size_t left = bytes.size();
  // write may take fewer bytes than asked, so the loop goes on from where it stopped. EINTR is
  // retried.
  while (left > 0) {
    ssize_t n = Fails(AtomicWriteStage::Write) ? -1 : write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(path, "无法写入文件", errno, fd, temp);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // With no bytes, the loop never calls write, so the Write test stage is checked here.
  if (bytes.empty() && Fails(AtomicWriteStage::Write)) Fail(path, "无法写入文件", errno, fd, temp);
  const bool sync = durability == Durability::Synced;
  if (Fails(AtomicWriteStage::Flush) || (sync && fsync(fd) != 0)) Fail(path, "无法写入文件", errno, fd, temp);
  // close can report a failed write, so its result is checked. From here on the descriptor is gone
  // and only the temporary file is deleted.
  if (close(fd) != 0) Fail(path, "无法写入文件", errno, -1, temp);
  if (Fails(AtomicWriteStage::Rename) || rename(temp.c_str(), path.c_str()) != 0) {
    Fail(path, "无法写入文件", errno, -1, temp);
  }
  if (!sync) return;
  // Make the rename itself durable; a failure here no longer endangers either version.
  int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    // A failed fsync of the folder is ignored, since the rename has already taken place.
    fsync(dir);
    close(dir);
  }
}

}  // namespace rp
