// The system's reasons on Windows: Microsoft's C library words them otherwise than glibc (EBUSY
// reads "Resource device"), so the errors the program meets read here as they do on Linux.
#include "core/io/file_reason.h"

#include <cerrno>
#include <cstring>

namespace rp {

std::string SystemErrorReason(int err) {
  static const struct {
    int err;
    const char* reason;
  } kReasons[] = {
      {EPERM, "Operation not permitted"},
      {ENOENT, "No such file or directory"},
      {EINTR, "Interrupted system call"},
      {EIO, "Input/output error"},
      {ENXIO, "No such device or address"},
      {EAGAIN, "Resource temporarily unavailable"},
      {ENOMEM, "Cannot allocate memory"},
      {EACCES, "Permission denied"},
      {EBUSY, "Device or resource busy"},
      {EEXIST, "File exists"},
      {EXDEV, "Invalid cross-device link"},
      {ENODEV, "No such device"},
      {ENOTDIR, "Not a directory"},
      {EISDIR, "Is a directory"},
      {EINVAL, "Invalid argument"},
      {ENFILE, "Too many open files in system"},
      {EMFILE, "Too many open files"},
      {EFBIG, "File too large"},
      {ENOSPC, "No space left on device"},
      {EROFS, "Read-only file system"},
      {ENAMETOOLONG, "File name too long"},
      {EILSEQ, "Invalid or incomplete multibyte or wide character"},
  };
  for (const auto& known : kReasons)
    if (known.err == err) return known.reason;
  return std::strerror(err);
}

}  // namespace rp
