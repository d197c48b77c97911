#pragma once
// Reading a whole file: the one reader of forms, settings, templates, photos and the other files
// the program takes in whole.

#include <string>

namespace rp {

// The bytes of the regular file at `path`, or false when no file is there (nothing of that name,
// or a folder on the way is missing). A pipe, socket or device is refused at once, never read or
// waited on ("不是普通文件"). Any other failure (a folder of that name, no permission, a read
// error) raises FileError too ("无法打开文件", the file, the reason).
bool ReadFileBytesIfPresent(const std::string& path, std::string& bytes);

// As above, but a missing file raises FileError too.
std::string ReadFileBytes(const std::string& path);

// The reader the two above stand on, one file per platform (file_bytes_posix.cpp,
// file_bytes_windows.cpp): reads the whole file at `path` into `bytes`. Returns 0 or an error
// number from <cerrno>: ENOENT or ENOTDIR when no file is there, EISDIR for a folder, and
// kNotRegularFile (file_reason.h) for what is neither.
int ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace rp
