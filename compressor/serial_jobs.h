#pragma once
// Jobs that must run one at a time and in order (reading the input, which is one stream; writing
// the block file), on a helper thread while the program's thread works on other frames: queued
// jobs run back to back on one helper, so that they go on while the program's thread codes.
// What they report reaches the status line from the waiting thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "toolsupport/threads/worker_pool.h"

namespace compressor {

class SerialJobs {
 public:
  // Passes on what the jobs report, from the waiting thread: false when the user asked to stop.
  using Reports = std::function<bool()>;
  explicit SerialJobs(toolsupport::WorkerPool& pool, Reports reports = {}) : pool_(pool), reports_(std::move(reports)) {}
  // Gives up the jobs not waited for: none runs any more when it returns.
  ~SerialJobs() { Drop(); }
  SerialJobs(const SerialJobs&) = delete;
  SerialJobs& operator=(const SerialJobs&) = delete;

  // Queues `job` behind the jobs queued before.
  void Start(std::function<void()> job);
  // Jobs queued and not yet waited for.
  uint64_t Pending() const { return queued_ - waited_; }
  // Whether the oldest job not yet waited for has run to its end (Wait would not wait).
  bool OldestDone();
  // Waits for the oldest job not yet waited for (a pool of one thread runs the queued jobs
  // here), passing on the reports: false when the pool was stopped first (no job runs any more
  // then), or the user asked to stop. A job that threw passes its exception on here.
  bool Wait();
  // Gives up every job not waited for; returns once none runs any more.
  void Drop();

 private:
  // On a helper, or on the waiting thread: runs queued jobs until none is left.
  void RunQueued();
  bool PassOnReports() const { return !reports_ || reports_(); }

  toolsupport::WorkerPool& pool_;
  Reports reports_;
  uint64_t queued_ = 0;  // jobs queued, ever (this thread's count)
  uint64_t waited_ = 0;  // of them, waited for
  std::mutex mutex_;
  std::condition_variable jobDone_;
  std::deque<std::function<void()>> jobs_;  // queued, not started; guarded by mutex_
  uint64_t finished_ = 0;                   // jobs run to their end; guarded by mutex_
  bool runnerQueued_ = false;                // a runner is queued or running; guarded by mutex_
  bool runnerStarted_ = false;               // and it has started; guarded by mutex_
  bool dropping_ = false;                    // guarded by mutex_
  bool threw_ = false;  // a job threw and its runner ended, not yet waited for; guarded by mutex_
  toolsupport::WorkerPool::BatchHandle runner_;
};

}  // namespace compressor
