#include "core/io/file_reason.h"

#include "core/io/printable_text.h"

namespace rp {

std::string FileErrorMessage(const std::string& what, const std::string& path, int err) {
  return what + ": " + PrintableText(path) + "\n" + ErrorReason(err);
}

std::string ErrorReason(int err) {
  switch (err) {
    case kNotRegularFile:
      return "不是普通文件";
    case kReadOnlyFile:
      return "文件是只读的";
    case kHardLinkedFile:
      return "文件有多个硬链接，保存会使其他链接仍是旧内容";
    case kSymbolicLink:
      return "是符号链接，不经它写入，也不替换它";
    case kAlreadyThere:
      return "文件已存在，未替换";
    case kInputOfRun:
      return "是本次运行读取的文件，不写在它上面";
    default:
      return SystemErrorReason(err);
  }
}

}  // namespace rp
