#include "cli_runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/io/rosterpad_error.h"
#include "support/child_process.h"
#include "support/pdf_checks.h"
#include "support/scratch_dir.h"

namespace testsupport {

CliResult RunCli(const std::vector<std::string>& args, const std::string& workingDir) {
  // A command that hangs (on a pipe, say) is killed and fails the test rather than holding it.
  const char* chosen = std::getenv("ROSTERPAD_CLI");
  const std::string cli = chosen && *chosen ? chosen : ROSTERPAD_CLI;
  const ChildOutcome child = RunChild(cli, args, {}, workingDir, kCliTimeout);
  if (child.timedOut) {
    std::string command = "rosterpad-cli";
    for (const std::string& a : args) command += " " + a;
    ADD_FAILURE() << command << " did not end within " << kCliTimeout.count() << " s and was killed";
  }
  CliResult r;
  r.exitCode = child.exitCode;
  r.out = child.out;
  r.err = child.err;
  return r;
}

std::string MakeTempDir() { return ScratchDir(); }

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  // From UTF-8 on Windows; the bytes as they are (GBK names too) on POSIX.
  std::ofstream f(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw rp::RosterpadError("cannot write " + path);
}

std::string CheckedPdfText(const std::string& path) {
  EXPECT_EQ(QpdfProblems(path), "") << path;
  EXPECT_EQ(FontsNotEmbeddedAsSubsets(path), "") << path;
  return PdfToText(path, PdfTextOrder::Layout);
}

}  // namespace testsupport
