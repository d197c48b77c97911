// The system's reasons on POSIX systems: strerror, in the language of the user's locale.
#include "core/io/file_reason.h"

#include <cstring>

namespace rp {

std::string SystemErrorReason(int err) { return std::strerror(err); }

}  // namespace rp
