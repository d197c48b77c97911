#pragma once
// Folders and their entries by byte path, for the listings of many forms and the folders a batch
// writes into. Paths are the 8-bit strings the system's file calls take (on POSIX systems the
// bytes of the names as they are, valid UTF-8 or not; on Windows UTF-8 of the UTF-16 names).
// One implementation per platform: file_system_entries_posix.cpp, file_system_entries_windows.cpp.

#include <cstdint>
#include <string>
#include <vector>

namespace rp {

enum class PathKind {
  Missing,  // nothing there (or a link that leads nowhere: see PathStatus::error)
  Regular,  // a regular file
  Folder,
  Other,    // a pipe, socket or device; with PathStatus::link and not followed, the link itself
};

struct PathStatus {
  int error = 0;              // 0, or why it could not be found out: ENOENT (also a link that leads
                              // nowhere), ELOOP (links that go round), EACCES, ...
  PathKind kind = PathKind::Missing;
  bool link = false;          // the name itself is a symbolic link (Windows: a reparse point)
  std::uint64_t device = 0;   // with `inode`, what the path leads to: the same folder reached by
  std::uint64_t inode = 0;    // two paths has the same pair
};

// What is at `path`. `follow`: through symbolic links to what they lead to (kind, device and inode
// of that; `link` still tells whether `path` itself is one; a link leading nowhere gives link true,
// kind Missing and error ENOENT). Not following: the entry itself (a link is kind Other, link true).
PathStatus StatPath(const std::string& path, bool follow);

// What is at `name` in the folder `folder`, as StatPath(JoinPath(folder, name), follow) tells it,
// but looked up from the folder itself where the system has such calls (POSIX), so that an entry
// whose whole path is longer than the system takes (ENAMETOOLONG) is still told apart: a folder,
// a file, ... (`error` stays ENAMETOOLONG only when even that fails).
PathStatus StatEntry(const std::string& folder, const std::string& name, bool follow);

// The names of the entries of `folder` ("." and ".." left out), as the system gives them, in
// the system's order. Returns 0 or an error number (ENOENT, ENOTDIR, EACCES, ...).
int ListFolderNames(const std::string& folder, std::vector<std::string>& names);

// 0 when this process may open the regular file at `path` for reading, else the error number.
int ReadableError(const std::string& path);

// Makes the folder `path` (its parent must exist): 0, EEXIST when something is there, or the error.
int MakeFolder(const std::string& path);

// Removes the file (or the symbolic link itself) at `path`: 0 or the error number.
int RemoveFile(const std::string& path);

// `folder` and `name` joined with one '/'.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace rp
