// Other processes for tests on POSIX systems: fork.
#include "core/support/writer_process.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/io/atomic_file_writer.h"
#include "core/support/interrupted_file_system.h"

namespace testsupport {

// Runs the test processes with fork. StartSaveThatStops forks a child whose InterruptedFileSystem
// hook writes one byte to a pipe at the first write, then either exits or pauses. The parent
// returns the child's id only if that byte arrived. RunningChild sends SIGKILL and reaps, DeadPid
// reaps a child that exited at once, and file modes use chmod and stat.
long StartSaveThatStops(const std::string& path, bool dies) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    InterruptedFileSystem fs([&] {
      if (write(ready[1], "x", 1) != 1 || dies) _exit(0);
      for (;;) pause();
    });
    rp::WriteFileAtomically(fs, path, "never finished");
    _exit(1);
  }
  // Closing the parent's write end lets read return 0 when the child ends before the hook, instead
  // of blocking forever.
  close(ready[1]);
  char c = 0;
  const bool stopped = read(ready[0], &c, 1) == 1;
  close(ready[0]);
  if (dies || !stopped) waitpid(child, nullptr, 0);
  return stopped ? child : -1;
}

RunningChild::RunningChild(long pid) : pid_(pid) {}

void RunningChild::Stop() {
  if (pid_ <= 0) return;
  kill(static_cast<pid_t>(pid_), SIGKILL);
  waitpid(static_cast<pid_t>(pid_), nullptr, 0);
  pid_ = -1;
}

long DeadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

const bool kFilesHaveModes = true;

void SetFileMode(const std::string& path, unsigned mode) { chmod(path.c_str(), static_cast<mode_t>(mode)); }

unsigned FileMode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

}  // namespace testsupport
