#include "compressor/frame_reading.h"

#include <utility>

namespace compressor {

void FrameReading::Start(std::function<void()> read) {
  job_ = pool_.Submit(1, [read = std::move(read)](size_t, unsigned) { read(); });
}

bool FrameReading::Wait() {
  if (!job_) return true;
  const bool done = pool_.Wait(job_, [this] {
    input_->PassOnReports();
    return false;
  });
  job_ = nullptr;
  return input_->PassOnReports() && done;
}

void FrameReading::Drop() {
  if (job_) pool_.Drop(job_);
  job_ = nullptr;
}

}  // namespace compressor
