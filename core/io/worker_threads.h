#pragma once
// Threads for work off the calling thread (a batch's renderers, the editor's rounds of forms) that
// never end before the process does: a job runs on an idle one of them, or on a new one when none
// is idle, and the thread then waits for the next job. A thread that ends runs the destructors of
// its thread-local objects, Qt's among them, and MinGW-w64's thread-local storage has freed their
// memory by then (a batch's workers crashed as they ended on Windows); kept threads never do.

#include <exception>
#include <functional>
#include <memory>

namespace rp {

// One job on a worker thread, started when made.
class WorkerJob {
 public:
  explicit WorkerJob(std::function<void()> job);
  // Waits for the job to end.
  ~WorkerJob();
  WorkerJob(const WorkerJob&) = delete;
  WorkerJob& operator=(const WorkerJob&) = delete;

  // Waits for the job to end, then raises what it raised, if anything (once).
  void Join();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace rp
