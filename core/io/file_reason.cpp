#include "core/io/file_reason.h"

namespace rp {

std::string FileErrorMessage(const std::string& what, const std::string& path, int err) {
  return what + ": " + path + "\n" + ErrorReason(err);
}

}  // namespace rp
