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
// which FileErrorMessage turns into the system's reason.
class FileSystem {
 public:
  using Handle = std::intptr_t;

  virtual ~FileSystem() = default;

  // Creates the file at `path`, which must not exist yet (EEXIST otherwise), open for writing.
  // Its permissions are those of the regular file at `like` when there is one, otherwise those a
  // new file gets (0666 less the umask). On Windows they are always those a new file in its folder
  // gets, with no attributes set.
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
};

// The file system of the platform the program was built for.
FileSystem& NativeFileSystem();

// Whether `c` separates the parts of a path on that platform: '/' (and on Windows also '\\'; on
// POSIX systems a backslash is an ordinary byte of a file name).
bool IsPathSeparator(char c);

}  // namespace rp
