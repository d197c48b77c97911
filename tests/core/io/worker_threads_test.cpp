// Jobs on the worker threads: each runs off the calling thread and is waited for; what one raises
// comes back from Join; jobs started together run at once, each on a thread of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/io/worker_threads.h"

namespace {

TEST(WorkerThreads, AJobRunsOffTheCallingThreadAndJoinWaitsForIt) {
  std::thread::id ranOn;
  std::vector<int> made;
  rp::WorkerJob job([&] {
    ranOn = std::this_thread::get_id();
    for (int i = 0; i < 1000; ++i) made.push_back(i);
  });
  job.Join();
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(made.size(), 1000u);
}

TEST(WorkerThreads, WhatAJobRaisesComesBackFromJoinOnce) {
  rp::WorkerJob job([] { throw std::runtime_error("the job's own"); });
  try {
    job.Join();
    ADD_FAILURE() << "nothing raised";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the job's own");
  }
  EXPECT_NO_THROW(job.Join());
  rp::WorkerJob next([] {});
  EXPECT_NO_THROW(next.Join()) << "the thread that ran it takes the next job";
}

// Each job waits until all have started: run one after another, they would never end. The wait is
// bounded only so that a fault fails the test rather than holding it.
TEST(WorkerThreads, JobsStartedTogetherRunAtOnce) {
  for (int round = 0; round < 3; ++round) {
    constexpr int kJobs = 6;
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    std::set<std::thread::id> threads;
    bool allMet = true;
    std::vector<std::unique_ptr<rp::WorkerJob>> jobs;
    for (int i = 0; i < kJobs; ++i) {
      jobs.push_back(std::make_unique<rp::WorkerJob>([&] {
        std::unique_lock<std::mutex> lock(mutex);
        ++started;
        threads.insert(std::this_thread::get_id());
        changed.notify_all();
        if (!changed.wait_for(lock, std::chrono::seconds(60), [&] { return started == kJobs; })) allMet = false;
      }));
    }
    for (auto& job : jobs) job->Join();
    EXPECT_TRUE(allMet) << "round " << round << ": a job waited for the others in vain";
    EXPECT_EQ(threads.size(), static_cast<std::size_t>(kJobs));
  }
}

}  // namespace
