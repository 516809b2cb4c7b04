#pragma once
// Reading the input's frames on a helper thread while the program's thread works on the frames
// before them. The input is one stream: reads run one at a time, in the order they were queued,
// back to back on one helper, so that reading goes on while the frames before are coded; what
// reading reports reaches the status line from the waiting thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "compressor/frame_fetch.h"
#include "toolsupport/threads/worker_pool.h"

namespace compressor {

class FrameReading {
 public:
  // The input may be none: nothing is read then.
  FrameReading(toolsupport::WorkerPool& pool, EncoderInput* input) : pool_(pool), input_(input) {}
  // Gives up the reads not waited for: nothing reads any more when it returns.
  ~FrameReading() { Drop(); }
  FrameReading(const FrameReading&) = delete;
  FrameReading& operator=(const FrameReading&) = delete;

  // Queues `read`, which reads one frame from the input, behind the reads queued before.
  void Start(std::function<void()> read);
  // Reads queued and not yet waited for.
  uint64_t Pending() const { return queued_ - waited_; }
  // Waits for the oldest read not yet waited for (a pool of one thread runs the queued reads
  // here), passing on what reading reports: false when the pool was stopped first, or the user
  // asked to stop.
  bool Wait();
  // Gives up every read not waited for; returns once none runs any more.
  void Drop();

 private:
  // On a helper, or on the waiting thread: runs queued reads until none is left.
  void RunQueued();

  toolsupport::WorkerPool& pool_;
  EncoderInput* input_;
  uint64_t queued_ = 0;  // reads queued, ever (this thread's count)
  uint64_t waited_ = 0;  // of them, waited for
  std::mutex mutex_;
  std::condition_variable readDone_;
  std::deque<std::function<void()>> reads_;  // queued, not started; guarded by mutex_
  uint64_t finished_ = 0;                    // reads run to their end; guarded by mutex_
  bool runnerQueued_ = false;                // a runner is queued or running; guarded by mutex_
  bool runnerStarted_ = false;               // and it has started; guarded by mutex_
  bool dropping_ = false;                    // guarded by mutex_
  toolsupport::WorkerPool::BatchHandle runner_;
};

}  // namespace compressor
