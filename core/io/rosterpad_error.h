#pragma once
// The one error type of the program: what() is the message the user sees, in UTF-8.

#include <stdexcept>
#include <string>

namespace rp {

class RosterpadError : public std::runtime_error {
 public:
  explicit RosterpadError(const std::string& message) : std::runtime_error(message) {}
};

// A file could not be read or written; the message names the file and the system's reason.
class FileError : public RosterpadError {
 public:
  FileError(const std::string& path, const std::string& message, int reason = 0)
      : RosterpadError(message), path_(path), reason_(reason) {}
  const std::string& path() const { return path_; }
  // The error number behind the message where the thrower gives it (file_reason.h), else 0.
  int reason() const { return reason_; }

 private:
  std::string path_;
  int reason_;
};

// A text that must be a whole integer was not: "'%s' is not a valid integer value".
class ConversionError : public RosterpadError {
 public:
  using RosterpadError::RosterpadError;
};

}  // namespace rp
