#pragma once
// Message texts for file errors: what failed, the file, and the system's reason.

#include <string>

namespace rp {

// "<what>: <path>\n<system reason for err>", in UTF-8. `what` is UTF-8, `path` is the file name
// as the system knows it.
std::string FileErrorMessage(const std::string& what, const std::string& path, int err);

// The system's reason for the <cerrno> number `err`: strerror on POSIX systems; on Windows the
// same English texts as glibc's for the errors the program meets, so that a message reads the
// same on both.
std::string ErrorReason(int err);

}  // namespace rp
