/*
 * Runs a program for a test with fork and execvp, sending its standard output and standard error
 * into two files in a scratch folder rather than pipes, so the child can never block on a pipe
 * that nobody reads. The parent polls waitpid until the child ends or the deadline passes, kills
 * it at the deadline, then reads both files back into the outcome and removes the folder.
 * ThisProgram reads the /proc link, and HostProgramsUnreachable always returns empty.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "support/scratch_dir.h"

namespace testsupport {
namespace {

// In the child: standard streams to /dev/null and the two files, the folder and the environment
// set, then exec. Exit 126 when the folder cannot be entered, 127 when the program cannot be run.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::string& workingDir,
                       const std::string& outPath, const std::string& errPath) {
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  // chdir happens before execvp, so a relative program path is resolved against workingDir.
  if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(126);
  // putenv keeps the pointer itself; the strings stay valid because this call only ends in exec or
  // _exit.
  for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
  // execvp needs non-const char pointers, so the arguments are copied into strings this function
  // owns.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  std::string name = program;
  argv.push_back(name.data());
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  execvp(name.c_str(), argv.data());
  // _exit skips atexit handlers and does not flush the stdio buffers copied from the parent, so
  // nothing is printed twice.
  _exit(127);
}

}  // namespace

ChildOutcome RunChild(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::string& workingDir,
                      std::chrono::milliseconds timeout) {
  const std::string dir = ScratchDir("rosterpad-child");
  const std::string outPath = dir + "/stdout", errPath = dir + "/stderr";
  const pid_t pid = fork();
  if (pid < 0) throw rp::RosterpadError("fork failed");
  if (pid == 0) Exec(program, args, environment, workingDir, outPath, errPath);
  ChildOutcome outcome;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      // After SIGKILL, the blocking waitpid reaps the child, so status holds the signal and
      // exitCode becomes 128 + 9 = 137.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      outcome.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // For example, exit(3) gives 3, and a child ended by SIGKILL gives 137.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Status 127 is also what Exec's _exit(127) gives, so a program that itself exits with 127
  // counts as not started.
  outcome.started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
  outcome.out = rp::ReadFileBytes(outPath);
  outcome.err = rp::ReadFileBytes(errPath);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return outcome;
}

std::string ThisProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw rp::RosterpadError("cannot tell this program's path: " + error.message());
  return self.string();
}

std::string HostProgramsUnreachable() {
  return std::string();
}

}  // namespace testsupport
