#include "core/io/file_reason.h"

#include <cstring>

namespace rp {

std::string FileErrorMessage(const std::string& what, const std::string& path, int err) {
  return what + ": " + path + "\n" + std::strerror(err);
}

}  // namespace rp
