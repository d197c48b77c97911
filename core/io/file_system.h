#pragma once
// The few operations on files and processes that the atomic writer needs, behind one interface:
// another platform needs one new file that implements it (file_system_posix.cpp,
// file_system_windows.cpp).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rp {

// Every operation that can fail returns 0 or an error number from <cerrno> (ENOENT, EACCES, ...),
// (or one of the program's own, file_reason.h), which FileErrorMessage turns into its reason.
class FileSystem {
 public:
  using Handle = std::intptr_t;

  virtual ~FileSystem() = default;

  // What a save must know of the file it is to replace.
  struct SaveTarget {
    // Where the bytes go: `path` itself, or the file at the end of its chain of symbolic links
    // (that file's name even when it does not exist yet).
    std::string path;
    bool link = false;      // `path` itself is a symbolic link (Windows: a reparse point)
    bool exists = false;    // something is there: a file, a folder, a pipe, ...
    bool folder = false;    // it is a folder
    bool regular = false;   // it is a regular file, not a folder, pipe, socket or device
    bool readOnly = false;  // no one may write it (POSIX: no write bit, whoever runs the program;
                            // Windows: the read-only attribute), or this user may not
    unsigned long links = 0;  // its number of hard links
  };
  // Finds out the above for `path`, following symbolic links. Returns 0 also when nothing is
  // there (exists false); an error number when it cannot be found out (ELOOP for links that go
  // round, EACCES for a folder on the way that may not be searched). On Windows a link whose
  // target is missing is replaced itself, as a file.
  virtual int FindSaveTarget(const std::string& path, SaveTarget& target) = 0;
  // Creates the file at `path`, which must not exist yet (EEXIST otherwise), open for writing.
  // Its permissions are those of the regular file at `like` when there is one, and so are its
  // owner and group as far as the system allows (both for root, the group for its owner when
  // the owner belongs to it); otherwise it gets those a new file gets (0666 less the umask). On
  // Windows they are always those a new file in its folder gets, with no attributes set.
  virtual int CreateNew(const std::string& path, const std::string& like, Handle& handle) = 0;
  // Writes all of `size` bytes at the end of the file.
  virtual int Write(Handle handle, const char* data, std::size_t size) = 0;
  // Waits until what was written is on the disk.
  virtual int Sync(Handle handle) = 0;
  // Closes the handle; it is closed even when an error is returned.
  virtual int Close(Handle handle) = 0;
  // Renames `from` to `to` in one step, replacing a file at `to`. Windows refuses to replace a
  // read-only file (EACCES) and one that another program holds open (EBUSY).
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Renames `from` to `to` in one step only when nothing is at `to` (EEXIST otherwise, and
  // `from` stays): of two writers racing for one name, exactly one gets it.
  virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;
  // Removes the file at `path`.
  virtual int Remove(const std::string& path) = 0;
  // Makes the entries of `folder` (a rename into it) durable; best effort, never fails.
  virtual void SyncFolder(const std::string& folder) = 0;
  // The names of the entries of `folder` ("." and ".." left out); empty when it cannot be read.
  virtual std::vector<std::string> ListFolder(const std::string& folder) = 0;

  // The id of the running process.
  virtual long ProcessId() = 0;
  // Whether a process with id `pid` is running (also one this process may not signal).
  virtual bool ProcessIsAlive(long pid) = 0;
  // When the process with id `pid` was started, as a text that tells it from a later process given
  // the same id (compared, never read); empty when there is no such process or the system does not
  // say.
  virtual std::string ProcessStartTime(long pid) { (void)pid; return std::string(); }
};

// The file system of the platform the program was built for.
FileSystem& NativeFileSystem();

// Whether `c` separates the parts of a path on that platform: '/' (and on Windows also '\\'; on
// POSIX systems a backslash is an ordinary byte of a file name).
bool IsPathSeparator(char c);

}  // namespace rp
