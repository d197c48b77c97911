#pragma once
// Runs another program for a test and captures what it prints: child_process_posix.cpp with fork and
// exec, child_process_windows.cpp (the tests run under Wine) with CreateProcessW.

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

struct ChildOutcome {
  bool started = false;   // false: the program could not be found or started (exitCode 127)
  bool timedOut = false;  // it was still running at the time limit and was killed
  int exitCode = -1;      // its exit status; 128 + the signal when a signal ended it (128 + SIGKILL,
                          // 137, when it was killed at the time limit, on Windows too)
  std::string out;        // standard output, bytes as printed
  std::string err;        // standard error
};

// Runs `program` (a path, or a name looked up in PATH) with `args`, each arriving as one argument
// exactly as given (no shell; on Windows each is quoted into the command line as the C runtime
// splits it), with standard input empty, `environment` entries ("NAME=value") added to this
// process's environment, in `workingDir` when it is not empty. Waits for it at most `timeout`, then
// kills it. Raises rp::RosterpadError when no process can be made at all.
ChildOutcome RunChild(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::string& workingDir,
                      std::chrono::milliseconds timeout);

// The path of this test program's own executable.
std::string ThisProgram();

// Empty where the tests can run the build machine's own programs (qpdf, poppler's tools,
// LibreOffice); otherwise the reason they cannot ("skipped: ..."). Under Wine a Windows program
// cannot: Wine starts a Linux program, but the process handle it gives back can be neither waited
// on nor asked for the exit status, and the program's output bypasses the pipes it was given.
std::string HostProgramsUnreachable();

}  // namespace testsupport
