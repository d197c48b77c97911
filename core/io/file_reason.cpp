/*
 * Builds the Chinese reason texts for error numbers. KnownReason holds the program's own words for
 * its numbers past <cerrno> and for the system errors the file calls give. ErrorReason falls back
 * to the number plus the platform's SystemErrorReason for anything else, and FileErrorMessage
 * joins what failed, the printable path and that reason.
 */
#include "core/io/file_reason.h"

#include <cerrno>

#include "core/io/printable_text.h"

namespace rp {

namespace {

// The reasons of the errors the file calls give, in the words of the program's other messages.
const char* KnownReason(int err) {
  // kFileTooLarge and EFBIG read alike. Returning nullptr rather than a text lets ErrorReason tell
  // an unlisted number apart.
  switch (err) {
    case kNotRegularFile: return "不是普通文件";
    case kReadOnlyFile: return "文件是只读的";
    case kHardLinkedFile: return "文件有多个硬链接，保存会使其他链接仍是旧内容";
    case kSymbolicLink: return "是符号链接，不经它写入，也不替换它";
    case kAlreadyThere: return "文件已存在，未替换";
    case kInputOfRun: return "是本次运行读取的文件，不写在它上面";
    case kFileTooLarge: return "文件太大";
    case EPERM: return "不允许这样操作";
    case ENOENT: return "文件或文件夹不存在";
    case EINTR: return "操作被中断";
    case EIO: return "读写出错（输入/输出错误）";
    case ENXIO: return "设备或地址不存在";
    case EAGAIN: return "资源暂时不可用";
    case ENOMEM: return "内存不足";
    case EACCES: return "没有权限";
    case EBUSY: return "设备或资源正忙";
    case EEXIST: return "文件已存在";
    case EXDEV: return "不能跨文件系统链接";
    case ENODEV: return "设备不存在";
    case ENOTDIR: return "路径中有一部分不是文件夹";
    case EISDIR: return "这是一个文件夹";
    case EINVAL: return "参数无效";
    case ENFILE: return "系统打开的文件太多";
    case EMFILE: return "打开的文件太多";
    case EFBIG: return "文件太大";
    case ENOSPC: return "磁盘空间不足";
    case EROFS: return "文件系统是只读的";
    case EMLINK: return "链接太多";
    case ENAMETOOLONG: return "文件名或路径太长";
    case ELOOP: return "符号链接层数太多或形成循环";
    case EILSEQ: return "文件名含有无法转换的字符";
    default: return nullptr;
  }
}

}  // namespace

std::string FileErrorMessage(const std::string& what, const std::string& path, int err) {
  return what + ": " + PrintableText(path) + ": " + ErrorReason(err);
}

std::string ErrorReason(int err) {
  if (const char* known = KnownReason(err)) return known;
  // An unlisted number such as ENOTEMPTY becomes "系统错误 <its number>（<platform text>）".
  return "系统错误 " + std::to_string(err) + "（" + SystemErrorReason(err) + "）";
}

}  // namespace rp
