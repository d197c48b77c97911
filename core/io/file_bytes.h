#pragma once
// Reading a whole file: the one reader of forms, settings, templates, photos and the other files
// the program takes in whole.

#include <cstdint>
#include <string>

namespace rp {

// The most bytes a kind of file may have to be read whole: far more than any real one has, so that
// a file that is no such thing (a disk image renamed, a runaway log) is refused at once instead of
// filling the memory and holding up the program.
struct FileSizeLimit {
  const char* kind;       // UTF-8, what the file should be ("任免审批表文件"), for the message
  std::uint64_t largest;  // bytes
};

constexpr std::uint64_t kMebibyte = 1024 * 1024;
constexpr FileSizeLimit kNoSizeLimit{"文件", UINT64_MAX};
// A form holds a few kilobytes of text.
constexpr FileSizeLimit kFormFileLimit{"任免审批表文件", 1 * kMebibyte};
// A record as JSON: a form's text in UTF-8, each character possibly written as \uXXXX.
constexpr FileSizeLimit kRecordJsonLimit{"JSON 记录文件", 8 * kMebibyte};
// A photo is a few hundred kilobytes; a scan at full resolution a few megabytes.
constexpr FileSizeLimit kPhotoFileLimit{"照片文件", 64 * kMebibyte};
// A template of the form is a hundred kilobytes or so; one with thousands of objects a few megabytes.
constexpr FileSizeLimit kTemplateFileLimit{"模板文件", 32 * kMebibyte};

// The bytes of the regular file at `path`, or false when no file is there (nothing of that name,
// or a folder on the way is missing). A pipe, socket or device is refused at once, never read or
// waited on ("不是普通文件"); so is a file larger than `limit` allows, before it is read
// ("文件太大"). Any other failure (a folder of that name, no permission, a read error) raises
// FileError too ("无法打开文件", the file, the reason).
bool ReadFileBytesIfPresent(const std::string& path, std::string& bytes, const FileSizeLimit& limit = kNoSizeLimit);

// As above, but a missing file raises FileError too.
std::string ReadFileBytes(const std::string& path, const FileSizeLimit& limit = kNoSizeLimit);

// The reader the two above stand on, one file per platform (file_bytes_posix.cpp,
// file_bytes_windows.cpp): reads the whole file at `path` into `bytes`. Returns 0 or an error
// number from <cerrno>: ENOENT or ENOTDIR when no file is there, EISDIR for a folder,
// kNotRegularFile (file_reason.h) for what is neither, and kFileTooLarge for a file of more than
// `largest` bytes (found before reading, or while reading a file that grows meanwhile).
int ReadWholeFile(const std::string& path, std::string& bytes, std::uint64_t largest = UINT64_MAX);

}  // namespace rp
