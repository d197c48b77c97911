#pragma once
// Runs the built rosterpad-cli as a child process and captures what it prints.

#include <chrono>
#include <string>
#include <vector>

#include "core/io/file_bytes.h"

namespace testsupport {

struct CliResult {
  int exitCode = -1;
  std::string out;  // standard output, bytes as printed
  std::string err;  // standard error
};

// How long RunCli waits for the command to end.
constexpr std::chrono::seconds kCliTimeout{60};

// Runs rosterpad-cli (the build's, or the one $ROSTERPAD_CLI names: the Windows checks test the
// program folder's) with the given arguments (no shell involved) and waits for it; in
// `workingDir` when it is not empty, else in the test's own working folder. One that has not
// ended after kCliTimeout is killed (exit code 128 + SIGKILL) and fails the test, naming it.
CliResult RunCli(const std::vector<std::string>& args, const std::string& workingDir = std::string());

// A fresh empty folder under the temporary folder, removed when the test program ends.
std::string MakeTempDir();

using rp::ReadFileBytes;
// Creates or truncates the file at `path` with `bytes`; raises rp::RosterpadError when it cannot.
void WriteFileBytes(const std::string& path, const std::string& bytes);

// The text of the PDF at `path`, laid out as on the page, after checking (as test expectations)
// that qpdf accepts the file and that every font is embedded as a subset with a Unicode map.
std::string CheckedPdfText(const std::string& path);

}  // namespace testsupport
