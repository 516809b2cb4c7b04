#pragma once
// Reading the input's frames on a helper thread while the program's thread works on the frames
// before them. The input is one stream: a read starts once the one before it has been waited
// for, and what reading reports reaches the status line from the waiting thread.
#include <functional>

#include "compressor/frame_fetch.h"
#include "toolsupport/threads/worker_pool.h"

namespace compressor {

class FrameReading {
 public:
  // The input may be none: nothing is read then.
  FrameReading(toolsupport::WorkerPool& pool, EncoderInput* input) : pool_(pool), input_(input) {}
  // Gives up a read not waited for: nothing reads any more when it returns.
  ~FrameReading() { Drop(); }
  FrameReading(const FrameReading&) = delete;
  FrameReading& operator=(const FrameReading&) = delete;

  // Starts `read`, which reads one frame from the input. None may be running.
  void Start(std::function<void()> read);
  bool Running() const { return job_ != nullptr; }
  // Waits for the read (a pool of one thread runs it here), passing on what reading reports:
  // false when the pool was stopped first, or the user asked to stop.
  bool Wait();
  void Drop();

 private:
  toolsupport::WorkerPool& pool_;
  EncoderInput* input_;
  toolsupport::WorkerPool::BatchHandle job_;
};

}  // namespace compressor
