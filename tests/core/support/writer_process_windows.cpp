// Other processes for tests on Windows: the test program itself, started again to run only
// WriterProcess.DISABLED_SaveThatStops below, which finds its orders in the environment.
#include "core/support/writer_process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/io/atomic_file_writer.h"
#include "core/io/windows_support.h"
#include "core/support/interrupted_file_system.h"

namespace testsupport {

namespace {

// Runs the test processes by starting this test program again, filtered to
// WriterProcess.DISABLED_SaveThatStops. StartSaveThatStops passes the path, whether to die, and
// the name of a manual-reset event through three environment variables. At the first write, the
// child's hook sets the event, then either ends with kDiedAtTheWrite or sleeps until killed. The
// parent returns the child's id only when the event comes first. RunningChild and DeadPid end
// processes with TerminateProcess, and files have no modes here.
const wchar_t kPathVariable[] = L"ROSTERPAD_TEST_SAVE_PATH";
const wchar_t kDiesVariable[] = L"ROSTERPAD_TEST_SAVE_DIES";
const wchar_t kReadyVariable[] = L"ROSTERPAD_TEST_SAVE_READY";
constexpr UINT kDiedAtTheWrite = 3;

std::wstring Variable(const wchar_t* name) {
  wchar_t value[32768];
  const DWORD length = GetEnvironmentVariableW(name, value, sizeof value / sizeof value[0]);
  // A zero length means the variable is unset or empty. A length at or above the buffer size is
  // the size needed when the value does not fit. Both cases give an empty string.
  return length > 0 && length < sizeof value / sizeof value[0] ? std::wstring(value, length) : std::wstring();
}

// Starts this program again, running `arguments`, with its output thrown away.
bool StartThisProgram(const std::wstring& arguments, DWORD flags, PROCESS_INFORMATION& process) {
  wchar_t exe[32768];
  const DWORD length = GetModuleFileNameW(nullptr, exe, sizeof exe / sizeof exe[0]);
  if (length == 0 || length >= sizeof exe / sizeof exe[0]) return false;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // The NUL handle is inheritable, and CreateProcessW is told to inherit handles, so the child's
  // output goes there.
  const HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;
  startup.hStdOutput = nul;
  startup.hStdError = nul;
  std::wstring command = L"\"" + std::wstring(exe) + L"\" " + arguments;
  const bool started =
      CreateProcessW(exe, command.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup, &process);
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  // Only the thread handle is closed; the caller owns process.hProcess.
  if (started) CloseHandle(process.hThread);
  return started;
}

void EndProcess(HANDLE process) {
  TerminateProcess(process, 1);
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
}

}  // namespace

long StartSaveThatStops(const std::string& path, bool dies) {
  std::wstring widePath;
  if (!rp::WideFromUtf8(path, widePath)) return -1;
  static unsigned serial = 0;
  const std::wstring readyName =
      L"Local\\rosterpad-test-save-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(serial++);
  const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
  if (!ready) return -1;
  SetEnvironmentVariableW(kPathVariable, widePath.c_str());
  SetEnvironmentVariableW(kDiesVariable, dies ? L"1" : L"0");
  SetEnvironmentVariableW(kReadyVariable, readyName.c_str());
  PROCESS_INFORMATION process{};
  const bool started = StartThisProgram(
      L"--gtest_also_run_disabled_tests --gtest_filter=WriterProcess.DISABLED_SaveThatStops", 0, process);
  // The child already holds its own copy of the environment, so the variables are cleared at once
  // to keep them out of later children.
  for (const wchar_t* name : {kPathVariable, kDiesVariable, kReadyVariable}) SetEnvironmentVariableW(name, nullptr);
  if (!started) {
    CloseHandle(ready);
    return -1;
  }
  const HANDLE events[] = {ready, process.hProcess};
  // Waiting on both handles returns early if the child ends before the hook. Only index 0, the
  // event, counts as stopped, and the wait is limited to 60 seconds.
  bool stopped = WaitForMultipleObjects(2, events, FALSE, 60000) == WAIT_OBJECT_0;
  CloseHandle(ready);
  if (stopped && dies) {
    DWORD code = 0;
    // For a dying save, the child must also end with kDiedAtTheWrite, so an exit for another
    // reason does not count as a death at the write.
    stopped = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0 &&
              GetExitCodeProcess(process.hProcess, &code) && code == kDiedAtTheWrite;
  }
  if (!stopped) {
    EndProcess(process.hProcess);
    return -1;
  }
  // RunningChild reopens the process by this id to end it.
  CloseHandle(process.hProcess);
  return static_cast<long>(process.dwProcessId);
}

RunningChild::RunningChild(long pid) : pid_(pid) {}

void RunningChild::Stop() {
  if (pid_ <= 0) return;
  // If the process cannot be opened, nothing is ended, but the id is still dropped.
  if (const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid_)))
    EndProcess(process);
  pid_ = -1;
}

// A process of this program that never ran: started suspended and ended at once.
long DeadPid() {
  PROCESS_INFORMATION process{};
  // Started suspended, the copy runs none of its code before EndProcess ends and waits for it.
  if (!StartThisProgram(L"--gtest_list_tests", CREATE_SUSPENDED, process)) return -1;
  EndProcess(process.hProcess);
  return static_cast<long>(process.dwProcessId);
}

const bool kFilesHaveModes = false;
void SetFileMode(const std::string&, unsigned) {}
unsigned FileMode(const std::string&) { return 0; }

// The other process of StartSaveThatStops.
TEST(WriterProcess, DISABLED_SaveThatStops) {
  std::string path;
  const std::wstring widePath = Variable(kPathVariable);
  // Without the path variable, as in an ordinary run that includes disabled tests, the test is
  // skipped.
  if (widePath.empty() || !rp::Utf8FromWide(widePath, path)) GTEST_SKIP() << "run by StartSaveThatStops only";
  const bool dies = Variable(kDiesVariable) == L"1";
  const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, Variable(kReadyVariable).c_str());
  ASSERT_NE(ready, nullptr);
  InterruptedFileSystem fs([&] {
    SetEvent(ready);
    if (dies) TerminateProcess(GetCurrentProcess(), kDiedAtTheWrite);
    for (;;) Sleep(INFINITE);
  });
  rp::WriteFileAtomically(fs, path, "never finished");
}

}  // namespace testsupport
