#include "compressor/serial_jobs.h"

#include <chrono>
#include <utility>

namespace compressor {

void SerialJobs::Start(std::function<void()> job) {
  ++queued_;
  std::unique_lock<std::mutex> lock(mutex_);
  jobs_.push_back(std::move(job));
  // After a job threw, its runner holds the exception until it is waited for: dropping that
  // runner for a new one would lose it, and a later job would pass for the one that threw.
  if (runnerQueued_ || threw_) return;
  // The runner before has let go of everything here but the lock: it ends at once.
  if (runner_) {
    lock.unlock();
    pool_.Drop(runner_);
    lock.lock();
  }
  runnerQueued_ = true;
  runnerStarted_ = false;
  runner_ = pool_.Submit(1, [this](size_t, unsigned) { RunQueued(); });
}

void SerialJobs::RunQueued() {
  std::unique_lock<std::mutex> lock(mutex_);
  runnerStarted_ = true;
  try {
    while (!jobs_.empty() && !dropping_) {
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
      ++finished_;
      jobDone_.notify_all();
    }
  } catch (...) {
    // The pool passes the exception on to the thread that waits for the runner.
    if (!lock.owns_lock()) lock.lock();
    runnerQueued_ = false;
    threw_ = true;
    jobDone_.notify_all();
    throw;
  }
  runnerQueued_ = false;
  jobDone_.notify_all();
}

bool SerialJobs::Wait() {
  if (waited_ == queued_) return true;
  const uint64_t wanted = ++waited_;
  auto passOn = [this] {
    PassOnReports();
    return false;
  };
  std::unique_lock<std::mutex> lock(mutex_);
  while (finished_ < wanted) {
    if (!runnerStarted_) {
      // No helper has taken the runner yet (a pool of one thread has none): it runs here.
      const toolsupport::WorkerPool::BatchHandle runner = runner_;
      lock.unlock();
      const bool ran = pool_.Wait(runner, passOn);
      lock.lock();
      if (!ran) return false;
      continue;
    }
    if (!runnerQueued_) {
      // The runner ended before this job ran: a job threw, and waiting for it says so.
      const toolsupport::WorkerPool::BatchHandle runner = runner_;
      threw_ = false;
      lock.unlock();
      pool_.Wait(runner);
      return false;
    }
    // A helper runs the jobs: the status line hears from them meanwhile.
    jobDone_.wait_for(lock, std::chrono::milliseconds(20));
    lock.unlock();
    passOn();
    const bool stopped = pool_.Stopped();
    lock.lock();
    if (stopped && finished_ < wanted) {
      // Nothing runs any more once this returns: the job running ends, the others are dropped.
      dropping_ = true;
      const toolsupport::WorkerPool::BatchHandle runner = runner_;
      lock.unlock();
      pool_.Drop(runner);
      return false;
    }
  }
  lock.unlock();
  return PassOnReports();
}

bool SerialJobs::OldestDone() {
  if (waited_ == queued_) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_ > waited_;
}

void SerialJobs::Drop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropping_ = true;
    jobs_.clear();
  }
  if (runner_) pool_.Drop(runner_);
  std::lock_guard<std::mutex> lock(mutex_);
  runner_ = nullptr;
  runnerQueued_ = runnerStarted_ = dropping_ = threw_ = false;
  waited_ = queued_;
  finished_ = queued_;
}

}  // namespace compressor
