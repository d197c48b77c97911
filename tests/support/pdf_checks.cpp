/*
 * Runs qpdf, pdffonts and pdftotext as child processes to check PDFs. RunProgram turns each
 * RunChild outcome into shell-style exit codes, and each check builds on it. QpdfProblems and
 * FontsNotEmbeddedAsSubsets return an empty string on success and a report otherwise, while
 * PdfToText throws on failure.
 */
#include "support/pdf_checks.h"

#include <chrono>
#include <sstream>

#include "core/io/rosterpad_error.h"
#include "support/child_process.h"

namespace testsupport {

ProgramOutput RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment) {
  const ChildOutcome child = RunChild(program, args, environment, std::string(), std::chrono::minutes(5));
  ProgramOutput result;
  // A timeout gives 124 and a child that never started gives 127, as shells report them;
  // QpdfProblems relies on 127 to tell "could not run" apart from a rejected file.
  result.exitCode = child.timedOut ? 124 : child.started ? child.exitCode : 127;
  result.out = child.out;
  result.err = child.err + (child.timedOut ? program + " timed out\n" : std::string());
  return result;
}

std::string PdfToolsUnreachable() {
  return HostProgramsUnreachable();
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
    // The emb, sub and uni columns sit side by side, so one " yes yes yes " run means all three
    // hold; any other row is reported.
    if (line.find(" yes yes yes ") == std::string::npos) problems += line + "\n";
  }
  // An empty listing counts as a problem, so a PDF without fonts never passes.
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
