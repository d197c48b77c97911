#include "core/io/file_bytes.h"

#include <cerrno>

#include "core/io/file_reason.h"
#include "core/io/rosterpad_error.h"

namespace rp {

namespace {

// Reads the whole file; false when it does not exist and `missingIsError` is false.
bool ReadWhole(const std::string& path, std::string& bytes, bool missingIsError) {
  const int err = ReadWholeFile(path, bytes);
  if (err == 0) return true;
  if (!missingIsError && (err == ENOENT || err == ENOTDIR)) return false;
  throw FileError(path, FileErrorMessage("无法打开文件", path, err));
}

}  // namespace

bool ReadFileBytesIfPresent(const std::string& path, std::string& bytes) { return ReadWhole(path, bytes, false); }

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  ReadWhole(path, bytes, true);
  return bytes;
}

}  // namespace rp
