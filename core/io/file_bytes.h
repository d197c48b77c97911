#pragma once
// Reading a whole file: the one reader of forms, settings, templates, photos and the other files
// the program takes in whole.

#include <string>

namespace rp {

// The bytes of the file at `path` (a regular file; on POSIX systems also a pipe or device, read to
// its end, which Windows refuses), or false when no file is there (nothing of that name, or a
// folder on the way is missing). Any other failure (a folder of that name, no permission, a read
// error) raises FileError ("无法打开文件", the file, the system's reason).
bool ReadFileBytesIfPresent(const std::string& path, std::string& bytes);

// As above, but a missing file raises FileError too.
std::string ReadFileBytes(const std::string& path);

// The reader the two above stand on, one file per platform (file_bytes_posix.cpp,
// file_bytes_windows.cpp): reads the whole file at `path` into `bytes`. Returns 0 or an error
// number from <cerrno>: ENOENT or ENOTDIR when no file is there, EISDIR for a folder.
int ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace rp
