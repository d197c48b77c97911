#pragma once
// Message texts for file errors: what failed, the file, and the reason.

#include <string>

namespace rp {

// Reasons of the program's own, numbered past the system's <cerrno> numbers, which the file seams
// return as they return those; ErrorReason gives their texts.
constexpr int kNotRegularFile = 0x10001;  // "不是普通文件": a pipe, socket or device, never waited on
constexpr int kReadOnlyFile = 0x10002;    // "文件是只读的": no write bit for anyone, or not for this user
constexpr int kHardLinkedFile = 0x10003;  // a save would part the file from its other names
constexpr int kSymbolicLink = 0x10004;    // "是符号链接": an output that is never written through
constexpr int kAlreadyThere = 0x10005;    // "文件已存在": a write that may not replace a file
constexpr int kInputOfRun = 0x10006;      // an output that is a file the same run reads
constexpr int kFileTooLarge = 0x10007;    // "文件太大": larger than any file of its kind (file_bytes.h)

// "<what>: <path>: <reason for err>", one line in UTF-8. `what` is UTF-8, `path` is the file name as
// the system knows it, shown through PrintableText (a GBK name decoded; control characters and
// bytes neither UTF-8 nor GBK as "\xNN").
std::string FileErrorMessage(const std::string& what, const std::string& path, int err);

// The reason for `err` in Chinese, as the program's other messages: its own words for the numbers
// above and for the system's errors the file calls give; any other number as
// "系统错误 <n>（<SystemErrorReason>）".
std::string ErrorReason(int err);

// The system's reason for the <cerrno> number `err`, one file per platform: strerror on POSIX
// systems; on Windows the same English texts as glibc's for the errors the program meets, so that
// a message reads the same on both.
std::string SystemErrorReason(int err);

}  // namespace rp
