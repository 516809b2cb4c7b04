#include "compressor/frame_reading.h"

#include <chrono>
#include <utility>

namespace compressor {

void FrameReading::Start(std::function<void()> read) {
  ++queued_;
  std::unique_lock<std::mutex> lock(mutex_);
  reads_.push_back(std::move(read));
  if (runnerQueued_) return;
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

void FrameReading::RunQueued() {
  std::unique_lock<std::mutex> lock(mutex_);
  runnerStarted_ = true;
  try {
    while (!reads_.empty() && !dropping_) {
      std::function<void()> read = std::move(reads_.front());
      reads_.pop_front();
      lock.unlock();
      read();
      lock.lock();
      ++finished_;
      readDone_.notify_all();
    }
  } catch (...) {
    // The pool passes the exception on to the thread that waits for the runner.
    if (!lock.owns_lock()) lock.lock();
    runnerQueued_ = false;
    readDone_.notify_all();
    throw;
  }
  runnerQueued_ = false;
  readDone_.notify_all();
}

bool FrameReading::Wait() {
  if (waited_ == queued_) return true;
  const uint64_t wanted = ++waited_;
  auto passOn = [this] {
    input_->PassOnReports();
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
      // The runner ended before this read ran: a read threw, and waiting for it says so.
      const toolsupport::WorkerPool::BatchHandle runner = runner_;
      lock.unlock();
      pool_.Wait(runner);
      return false;
    }
    // A helper reads: the status line hears from it meanwhile.
    readDone_.wait_for(lock, std::chrono::milliseconds(20));
    lock.unlock();
    passOn();
    const bool stopped = pool_.Stopped();
    lock.lock();
    if (stopped && finished_ < wanted) return false;
  }
  lock.unlock();
  return input_->PassOnReports();
}

void FrameReading::Drop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropping_ = true;
    reads_.clear();
  }
  if (runner_) pool_.Drop(runner_);
  std::lock_guard<std::mutex> lock(mutex_);
  runner_ = nullptr;
  runnerQueued_ = runnerStarted_ = dropping_ = false;
  waited_ = queued_;
  finished_ = queued_;
}

}  // namespace compressor
