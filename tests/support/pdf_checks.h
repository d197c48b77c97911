#pragma once
// Independent checks of the PDF files tests write: qpdf for the file's structure, poppler's pdffonts
// and pdftotext for its fonts and text. Plain C++, so every kind of test can use them.

#include <string>
#include <vector>

namespace testsupport {

struct ProgramOutput {
  int exitCode = -1;  // 127 when the program could not be started
  std::string out;    // standard output
  std::string err;    // standard error
};

// Runs `program` (looked up in PATH) with `args`, no shell involved, with `environment` entries
// ("NAME=value") added to this process's environment, and waits for it, at most five minutes: one
// still running then is killed and gives exit code 124 with "timed out" on its standard error.
ProgramOutput RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment = {});

// Empty when `qpdf --check` accepts the PDF at `path` without errors or warnings; otherwise what qpdf
// reported (or that qpdf could not be run).
std::string QpdfProblems(const std::string& path);

// Empty when pdffonts lists at least one font for `path` and every font is embedded as a subset with
// a Unicode map (emb, sub and uni all "yes"); otherwise the offending rows or the reason.
std::string FontsNotEmbeddedAsSubsets(const std::string& path);

// How pdftotext orders the text: in reading order; in the order the content streams show it, which
// keeps the lines of one box together; or laid out as on the page.
enum class PdfTextOrder { Reading, Raw, Layout };

// The PDF's text as pdftotext gives it (UTF-8), in `order`.
std::string PdfToText(const std::string& path, PdfTextOrder order = PdfTextOrder::Reading);

// Empty where this test program can run qpdf and poppler's tools; otherwise the reason it cannot
// ("skipped: ...", on Windows under Wine).
std::string PdfToolsUnreachable();

}  // namespace testsupport

// Ends the test as skipped, with the reason, where the PDF tools cannot be run: the test's checks
// before this line have run (and failed it if they failed), those after it have not.
#define ROSTERPAD_SKIP_WITHOUT_PDF_TOOLS()                                   \
  do {                                                                       \
    const std::string rosterpad_why_ = ::testsupport::PdfToolsUnreachable(); \
    if (!rosterpad_why_.empty()) GTEST_SKIP() << rosterpad_why_;             \
  } while (false)
