/*
 * Turns the platform reader's error numbers into FileError exceptions. Both public readers go
 * through ReadWhole and differ only in whether a missing file (ENOENT or ENOTDIR) yields false or
 * a throw. A file over its kind's limit gets its own message naming the kind and the limit.
 */
#include "core/io/file_bytes.h"

#include <cerrno>

#include "core/io/file_reason.h"
#include "core/io/printable_text.h"
#include "core/io/rosterpad_error.h"

namespace rp {

namespace {

// "1 MB", "64 MB": the limits are whole mebibytes.
std::string SizeText(std::uint64_t bytes) {
  // For example, 8 * kMebibyte prints "8 MB", while UINT64_MAX is not a whole mebibyte and prints
  // as a byte count.
  if (bytes >= kMebibyte && bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MB";
  return std::to_string(bytes) + " 字节";
}

// Reads the whole file; false when it does not exist and `missingIsError` is false.
bool ReadWhole(const std::string& path, std::string& bytes, const FileSizeLimit& limit, bool missingIsError) {
  const int err = ReadWholeFile(path, bytes, limit.largest);
  if (err == 0) return true;
  if (!missingIsError && (err == ENOENT || err == ENOTDIR)) return false;
  if (err == kFileTooLarge) {
    // Drops any bytes already appended when the file grew during reading, so the caller never
    // keeps a partial file.
    bytes.clear();
    throw FileError(path, "无法打开文件: " + PrintableText(path) + ": " + ErrorReason(err) + "（" + limit.kind +
                              "不会超过 " + SizeText(limit.largest) + "，这个文件更大）");
  }
  throw FileError(path, FileErrorMessage("无法打开文件", path, err));
}

}  // namespace

bool ReadFileBytesIfPresent(const std::string& path, std::string& bytes, const FileSizeLimit& limit) {
  return ReadWhole(path, bytes, limit, false);
}

std::string ReadFileBytes(const std::string& path, const FileSizeLimit& limit) {
  std::string bytes;
  // The result can be ignored: with missingIsError true, ReadWhole either returns true or throws.
  ReadWhole(path, bytes, limit, true);
  return bytes;
}

}  // namespace rp
