#pragma once
// Process ids for planted lock and recovery files (POSIX): the id of a process that has ended, and
// a process that runs while the test needs it, whose id a planted file may claim.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// The id of a child that has ended and been waited for: it names no process now.
inline long EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  if (child > 0) waitpid(child, nullptr, 0);
  return static_cast<long>(child);
}

// A child that waits until it is killed, as another program that happens to have an id.
class RunningProcess {
 public:
  RunningProcess() : pid_(fork()) {
    if (pid_ == 0) {
      for (;;) pause();
    }
  }
  ~RunningProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;
  long Id() const { return static_cast<long>(pid_); }

 private:
  pid_t pid_;
};

}  // namespace test_support
