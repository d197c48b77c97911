#pragma once
// Message texts for file errors: what failed, the file, and the system's reason.

#include <string>

namespace rp {

// "<what>: <path>\n<system reason for err>", in UTF-8. `what` is UTF-8, `path` is the file name
// as the system knows it.
std::string FileErrorMessage(const std::string& what, const std::string& path, int err);

}  // namespace rp
