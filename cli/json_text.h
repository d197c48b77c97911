#pragma once
// Small helpers for the JSON the commands print: keys in the order we choose, UTF-8 as it stands.

#include <string>

namespace cli {

// `utf8` as a JSON string literal with its quotes; control characters, '"' and '\' escaped.
std::string JsonString(const std::string& utf8);

}  // namespace cli
