#pragma once
// Other processes for tests of what writers leave behind, one file per platform
// (writer_process_posix.cpp, writer_process_windows.cpp).

#include <string>

namespace testsupport {

// A save of `path` through rp::WriteFileAtomically in another process that stops once its
// temporary file exists, before writing to it: there the process dies (and is reaped) when `dies`,
// otherwise it waits until it is killed. Returns its process id, or -1 when it did not get there.
long StartSaveThatStops(const std::string& path, bool dies);

// A running process started by StartSaveThatStops, killed and reaped by Stop() or at the latest
// when the test ends.
class RunningChild {
 public:
  explicit RunningChild(long pid);
  ~RunningChild() { Stop(); }
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;
  void Stop();

 private:
  long pid_;
};

// The id of a process that has ended.
long DeadPid();

// Whether files have POSIX permission bits (not on Windows). Where they have, SetFileMode sets
// those of `path` (chmod) and FileMode gives them (0777 of the mode); elsewhere both do nothing.
extern const bool kFilesHaveModes;
void SetFileMode(const std::string& path, unsigned mode);
unsigned FileMode(const std::string& path);

}  // namespace testsupport
