#include "support/child_process.h"

#include <windows.h>

#include <cwctype>
#include <map>
#include <thread>

#include "core/io/rosterpad_error.h"
#include "core/io/windows_support.h"
#include "support/wide_text_windows.h"

namespace testsupport {
namespace {

// `arg` quoted as the C runtime's command-line splitting gives it back: inside quotes, backslashes
// are literal unless they come before a quote, where each is doubled and the quote escaped.
void AppendQuoted(const std::wstring& arg, std::wstring& line) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  for (size_t i = 0;; ++i) {
    size_t backslashes = 0;
    while (i < arg.size() && arg[i] == L'\\') ++i, ++backslashes;
    if (i == arg.size()) {
      line.append(backslashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"') {
      line.append(backslashes * 2 + 1, L'\\');
    } else {
      line.append(backslashes, L'\\');
    }
    line += arg[i];
  }
  line += L'"';
}

// The program's full path: `program` itself when it names a folder, else found in PATH (with .exe
// added when it has no extension). Empty when there is none.
std::wstring ProgramPath(const std::wstring& program) {
  if (program.find_first_of(L"\\/:") != std::wstring::npos) return program;
  wchar_t found[MAX_PATH + 1];
  const DWORD length = SearchPathW(nullptr, program.c_str(), L".exe", MAX_PATH + 1, found, nullptr);
  if (length == 0 || length > MAX_PATH) return std::wstring();
  return std::wstring(found, length);
}

// This process's environment with `entries` set over it, as a block for CreateProcessW (sorted by
// name, case ignored, as Windows keeps it).
std::wstring EnvironmentBlock(const std::vector<std::string>& entries) {
  struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
  };
  std::map<std::wstring, std::wstring, NoCase> variables;
  const auto add = [&](const std::wstring& entry) {
    const size_t equals = entry.find(L'=', 1);  // "=C:=C:\..." names start with '='
    if (equals == std::wstring::npos) return;
    variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  };
  wchar_t* own = GetEnvironmentStringsW();
  for (const wchar_t* p = own; *p; p += wcslen(p) + 1) add(p);
  FreeEnvironmentStringsW(own);
  for (const std::string& entry : entries) add(Wide(entry));
  std::wstring block;
  for (const auto& [name, value] : variables) {
    block += name + L"=" + value;
    block += L'\0';
  }
  block += L'\0';
  return block;
}

class Handle {
 public:
  explicit Handle(HANDLE h = nullptr) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  void Close() {
    if (h_ && h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = nullptr;
  }
  HANDLE get() const { return h_; }
  HANDLE* out() { return &h_; }

 private:
  HANDLE h_;
};

// A pipe whose writing end the child inherits; the reading end stays with this process.
void MakePipe(Handle& read, Handle& write) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  if (!CreatePipe(read.out(), write.out(), &inherit, 0)) throw rp::RosterpadError("CreatePipe failed");
  SetHandleInformation(read.get(), HANDLE_FLAG_INHERIT, 0);
}

// Everything written into the pipe until its last writer closes it.
void ReadAll(HANDLE pipe, std::string& bytes) {
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
}

}  // namespace

ChildOutcome RunChild(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::string& workingDir,
                      std::chrono::milliseconds timeout) {
  ChildOutcome outcome;
  const std::wstring path = ProgramPath(Wide(program));
  if (path.empty()) {
    outcome.exitCode = 127;
    outcome.err = program + ": not found\n";
    return outcome;
  }
  std::wstring line;
  AppendQuoted(path, line);
  for (const std::string& arg : args) {
    line += L' ';
    AppendQuoted(Wide(arg), line);
  }
  std::wstring block;
  if (!environment.empty()) block = EnvironmentBlock(environment);
  const std::wstring folder = workingDir.empty() ? std::wstring() : Wide(workingDir);

  Handle outRead, outWrite, errRead, errWrite;
  MakePipe(outRead, outWrite);
  MakePipe(errRead, errWrite);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  Handle nothing(
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing.get();
  startup.hStdOutput = outWrite.get();
  startup.hStdError = errWrite.get();
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW | (block.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT),
                      block.empty() ? nullptr : block.data(), folder.empty() ? nullptr : folder.c_str(), &startup,
                      &process)) {
    const DWORD error = GetLastError();
    outcome.exitCode = (error == ERROR_DIRECTORY || error == ERROR_PATH_NOT_FOUND) && !folder.empty() ? 126 : 127;
    outcome.err = program + ": cannot be started (Windows error " + std::to_string(error) + ")\n";
    return outcome;
  }
  if (!process.hProcess) {
    // Wine starts a Linux program so, with no process to wait on and its output not in the pipes.
    outcome.exitCode = 127;
    outcome.err = program + ": started outside Windows, with no process to wait for\n";
    return outcome;
  }
  Handle child(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  // Only the child holds the writing ends now, so the readers end when it (and whatever it started
  // with them) has ended. Both pipes are read at once: a child filling one while this process waits
  // on the other would never end.
  outWrite.Close();
  errWrite.Close();
  nothing.Close();
  std::thread outReader(ReadAll, outRead.get(), std::ref(outcome.out));
  std::thread errReader(ReadAll, errRead.get(), std::ref(outcome.err));
  const DWORD waited = WaitForSingleObject(child.get(), static_cast<DWORD>(timeout.count()));
  if (waited == WAIT_TIMEOUT) {
    TerminateProcess(child.get(), 128 + 9);  // as SIGKILL reports it on POSIX
    WaitForSingleObject(child.get(), INFINITE);
    outcome.timedOut = true;
  }
  outReader.join();
  errReader.join();
  DWORD code = 0;
  if ((waited != WAIT_OBJECT_0 && waited != WAIT_TIMEOUT) || !GetExitCodeProcess(child.get(), &code)) {
    throw rp::RosterpadError("cannot wait for " + program + " (Windows error " + std::to_string(GetLastError()) + ")");
  }
  outcome.started = true;
  outcome.exitCode = static_cast<int>(code);
  return outcome;
}

std::string ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw rp::RosterpadError("cannot tell this program's path");
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::string utf8;
  rp::Utf8FromWide(path, utf8);
  return utf8;
}

std::string HostProgramsUnreachable() {
  if (!ProgramPath(L"qpdf").empty() && !ProgramPath(L"pdftotext").empty()) return std::string();
  return "skipped: the checks run qpdf and poppler's tools, Linux programs that a Windows program "
         "under Wine can start but neither wait for nor read";
}

}  // namespace testsupport
