#pragma once
// Text for the wide-character API of Windows, in the tests' Windows helpers.

#include <string>

#include "core/io/rosterpad_error.h"
#include "core/io/windows_support.h"

namespace testsupport {

// `utf8` as UTF-16; raises rp::RosterpadError when it is not UTF-8.
inline std::wstring Wide(const std::string& utf8) {
  std::wstring wide;
  if (!rp::WideFromUtf8(utf8, wide)) throw rp::RosterpadError("not UTF-8: " + utf8);
  return wide;
}

}  // namespace testsupport
