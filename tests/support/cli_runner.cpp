#include "cli_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "core/io/rosterpad_error.h"
#include "support/pdf_checks.h"
#include "support/scratch_dir.h"

namespace testsupport {

CliResult RunCli(const std::vector<std::string>& args, const std::string& workingDir) {
  std::string dir = MakeTempDir();
  std::string outPath = dir + "/stdout", errPath = dir + "/stderr";
  pid_t pid = fork();
  if (pid < 0) throw rp::RosterpadError("fork failed");
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    std::string exe = ROSTERPAD_CLI;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  // A command that hangs (on a pipe, say) is killed and fails the test rather than holding it.
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kCliTimeout;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      std::string command = "rosterpad-cli";
      for (const std::string& a : args) command += " " + a;
      ADD_FAILURE() << command << " did not end within " << kCliTimeout.count() << " s and was killed";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  CliResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadFileBytes(outPath);
  r.err = ReadFileBytes(errPath);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return r;
}

std::string MakeTempDir() { return ScratchDir(); }

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw rp::RosterpadError("cannot write " + path);
}

std::string CheckedPdfText(const std::string& path) {
  EXPECT_EQ(QpdfProblems(path), "") << path;
  EXPECT_EQ(FontsNotEmbeddedAsSubsets(path), "") << path;
  return PdfToText(path, PdfTextOrder::Layout);
}

}  // namespace testsupport
