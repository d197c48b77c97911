#pragma once
// Where the command line writes: never through a symbolic link (it may lead to any file, a form
// included), over an existing file only where the user said so, and never over a file the same
// run reads.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "core/io/atomic_file_writer.h"

namespace cli {

// The rule of every output of the command line: links refused; an existing file replaced only
// when `replace`.
rp::WriteRule OutputRule(bool replace);

// The files a run reads, by what they are (device and inode), whatever path names them.
class RunInputs {
 public:
  // Adds the file at `path` (through links); nothing when there is none.
  void Add(const std::string& path);
  // Whether the file at `path` (through links) is one of them.
  bool Has(const std::string& path) const;
  // Raises rp::FileError (reason rp::kInputOfRun) naming `output` when it is one of them.
  void Refuse(const std::string& output) const;

 private:
  std::set<std::pair<std::uint64_t, std::uint64_t>> files_;
};

}  // namespace cli
