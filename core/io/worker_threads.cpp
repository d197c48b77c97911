#include "core/io/worker_threads.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace rp {

struct WorkerJob::State {
  std::function<void()> job;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr failure;
};

namespace {

// The threads and the jobs waiting for one. Made once and never destroyed: its threads may still
// wait on it while the process ends.
class Workers {
 public:
  static Workers& Instance() {
    static Workers* workers = new Workers();
    return *workers;
  }

  void Start(std::shared_ptr<WorkerJob::State> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::move(job));
    // Enough idle threads for every waiting job: wake one; else one more thread.
    if (static_cast<std::size_t>(idle_) >= waiting_.size()) {
      arrived_.notify_one();
    } else {
      std::thread(&Workers::Serve, this).detach();
    }
  }

 private:
  // A worker thread's life: the jobs it is given, one after another, for ever.
  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      while (waiting_.empty()) {
        ++idle_;
        arrived_.wait(lock);
        --idle_;
      }
      std::shared_ptr<WorkerJob::State> job = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      Run(*job);
      job.reset();
      lock.lock();
    }
  }

  static void Run(WorkerJob::State& state) {
    try {
      state.job();
    } catch (...) {
      state.failure = std::current_exception();
    }
    state.job = nullptr;  // what it holds goes now, on this thread
    std::lock_guard<std::mutex> lock(state.mutex);
    state.done = true;
    state.ended.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::shared_ptr<WorkerJob::State>> waiting_;
  int idle_ = 0;  // threads waiting for a job
};

}  // namespace

WorkerJob::WorkerJob(std::function<void()> job) : state_(std::make_shared<State>()) {
  state_->job = std::move(job);
  Workers::Instance().Start(state_);
}

WorkerJob::~WorkerJob() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->ended.wait(lock, [this] { return state_->done; });
}

void WorkerJob::Join() {
  std::exception_ptr failure;
  {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->ended.wait(lock, [this] { return state_->done; });
    failure = state_->failure;
    state_->failure = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace rp
