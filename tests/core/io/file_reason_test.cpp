// File error messages: the same reason text for the same error on Linux and Windows.
#include "core/io/file_reason.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace rp {
namespace {

// The errors the file seams return, each with the program's own Chinese reason on the same line
// as what failed and the file: the same words on Linux and Windows, whatever the C library says.
TEST(FileErrorMessage, NamesWhatFailedTheFileAndTheReasonOnOneLine) {
  const struct {
    int err;
    const char* reason;
  } cases[] = {
      {ENOENT, "文件或文件夹不存在"},
      {EACCES, "没有权限"},
      {EBUSY, "设备或资源正忙"},
      {EEXIST, "文件已存在"},
      {ENOSPC, "磁盘空间不足"},
      {EISDIR, "这是一个文件夹"},
      {ENOTDIR, "路径中有一部分不是文件夹"},
      {EIO, "读写出错（输入/输出错误）"},
      {EROFS, "文件系统是只读的"},
      {ENAMETOOLONG, "文件名或路径太长"},
      {EILSEQ, "文件名含有无法转换的字符"},
      {EINVAL, "参数无效"},
      {ELOOP, "符号链接层数太多或形成循环"},
      {kNotRegularFile, "不是普通文件"},
      {kFileTooLarge, "文件太大"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileErrorMessage("无法写入文件", "D:/表格/张三.LRM", c.err),
              std::string("无法写入文件: D:/表格/张三.LRM: ") + c.reason);
  }
  // A number the program has no words for is named, with the system's own text.
  EXPECT_EQ(ErrorReason(9999).rfind("系统错误 9999（", 0), 0u) << ErrorReason(9999);
}

}  // namespace
}  // namespace rp
