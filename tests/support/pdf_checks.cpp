#include "support/pdf_checks.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "core/io/rosterpad_error.h"

namespace testsupport {

namespace {

std::string TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string path = std::string(base && *base ? base : "/tmp") + "/rosterpad-tool-XXXXXX";
  if (!mkdtemp(path.data())) throw rp::RosterpadError("mkdtemp failed");
  return path;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// In the child: standard streams to the two files, the environment extended, then exec.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::string& outPath,
                       const std::string& errPath) {
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  std::string name = program;
  argv.push_back(name.data());
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  execvp(name.c_str(), argv.data());
  _exit(127);
}

}  // namespace

ProgramOutput RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment) {
  const std::string dir = TempDir();
  const std::string outPath = dir + "/stdout", errPath = dir + "/stderr";
  const pid_t pid = fork();
  if (pid < 0) throw rp::RosterpadError("fork failed");
  if (pid == 0) Exec(program, args, environment, outPath, errPath);
  int status = 0;
  bool timedOut = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ProgramOutput result;
  result.exitCode = timedOut ? 124 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = Slurp(outPath);
  result.err = Slurp(errPath) + (timedOut ? program + " timed out\n" : std::string());
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  rmdir(dir.c_str());
  return result;
}

std::string QpdfProblems(const std::string& path) {
  const ProgramOutput r = RunProgram("qpdf", {"--check", path});
  if (r.exitCode == 127) return "qpdf could not be run (the test set-up installs it)";
  // Exit status 0: no errors, no warnings; 2 errors, 3 warnings.
  if (r.exitCode != 0) return "qpdf --check " + path + " exited " + std::to_string(r.exitCode) + ":\n" + r.out + r.err;
  return std::string();
}

std::string FontsNotEmbeddedAsSubsets(const std::string& path) {
  const ProgramOutput r = RunProgram("pdffonts", {path});
  if (r.exitCode != 0) return "pdffonts failed: " + r.err;
  std::istringstream lines(r.out);
  std::string line, problems;
  int fonts = 0;
  for (int row = 0; std::getline(lines, line); ++row) {
    if (row < 2 || line.empty()) continue;  // the heading and its rule
    ++fonts;
    if (line.find(" yes yes yes ") == std::string::npos) problems += line + "\n";
  }
  if (fonts == 0) return "no font in " + path;
  return problems;
}

std::string PdfToText(const std::string& path, PdfTextOrder order) {
  std::vector<std::string> args = {"-enc", "UTF-8", path, "-"};
  if (order == PdfTextOrder::Raw) args.insert(args.begin(), "-raw");
  if (order == PdfTextOrder::Layout) args.insert(args.begin(), "-layout");
  const ProgramOutput r = RunProgram("pdftotext", args);
  if (r.exitCode != 0) throw rp::RosterpadError("pdftotext " + path + " failed: " + r.err);
  return r.out;
}

}  // namespace testsupport
