// File error messages: the same reason text for the same error on Linux and Windows.
#include "core/io/file_reason.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace rp {
namespace {

// The errors the file seams return, with glibc's English texts (the tests run in the C locale);
// the Windows build must give the same words, not its C library's own ("Resource device").
TEST(FileErrorMessage, NamesWhatFailedTheFileAndTheReason) {
  const struct {
    int err;
    const char* reason;
  } cases[] = {
      {ENOENT, "No such file or directory"},
      {EACCES, "Permission denied"},
      {EBUSY, "Device or resource busy"},
      {EEXIST, "File exists"},
      {ENOSPC, "No space left on device"},
      {EISDIR, "Is a directory"},
      {ENOTDIR, "Not a directory"},
      {EIO, "Input/output error"},
      {EROFS, "Read-only file system"},
      {ENAMETOOLONG, "File name too long"},
      {EILSEQ, "Invalid or incomplete multibyte or wide character"},
      {EINVAL, "Invalid argument"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileErrorMessage("无法写入文件", "D:/表格/张三.LRM", c.err),
              std::string("无法写入文件: D:/表格/张三.LRM\n") + c.reason);
  }
}

}  // namespace
}  // namespace rp
