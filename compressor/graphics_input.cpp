#include "compressor/graphics_input.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "toolsupport/colour/palette_decision.h"

namespace compressor {

struct GraphicsSourceInput::HeldReports {
  std::mutex mutex;
  std::vector<std::pair<toolsupport::ProgressKind, std::string>> lines;  // guarded by mutex
  std::atomic<bool> stop{false};
  std::atomic<bool> holding{true};  // else reports go straight to own
  toolsupport::Progress own;
};

GraphicsSourceInput::GraphicsSourceInput(toolsupport::GraphicsSource& source)
    : source_(source), own_(source.progress), held_(std::make_shared<HeldReports>()) {
  held_->own = own_;
  std::shared_ptr<HeldReports> held = held_;
  source_.progress = toolsupport::Progress(
      [held](toolsupport::ProgressKind kind, const std::string& text) {
        if (!held->holding) return held->own.Show(kind, text);
        std::lock_guard<std::mutex> lock(held->mutex);
        held->lines.emplace_back(kind, text);
      },
      [held] { return held->holding ? held->stop.load() : held->own.Cancelled(); });
}

// The source may be gone already: only what is shared with its progress is touched.
GraphicsSourceInput::~GraphicsSourceInput() {
  PassOnReports();
  held_->holding = false;
}

toolsupport::Status GraphicsSourceInput::NextFrame() {
  if (replaying_) {
    const KeptFrames::Frame* frame = kept_.Next();
    if (frame == nullptr) return toolsupport::Status::Error("Error: a frame differs from the first pass.");
    // The status line reading the frame would show.
    if (source_.progress.ShowAndCheck(toolsupport::ProgressKind::Status,
                                      toolsupport::FrameProgressText(source_.actionWord, frame->number, source_.frames))) {
      return toolsupport::Status::Stopped();
    }
    replayed_ = frame;
    return {};
  }
  toolsupport::Status read = toolsupport::NextGraphicsFrame(source_);
  if (keepReads_ > 0) {
    --keepReads_;
    // (A frame of another size than the first cannot be kept: nothing more is.)
    if (read.ok() && source_.outputFrame.size() == kept_.FrameBytes() &&
        kept_.Add(source_.outputFrame.data(), source_.outputPalette, FrameDataSize(), source_.currentFrame)) {
      keptAll_ = keepReads_ == 0;
    } else {
      keepReads_ = 0;
      kept_.Clear();
    }
  }
  return read;
}

void GraphicsSourceInput::Rewind() {
  if (!replaying_) toolsupport::RewindGraphicsInput(source_);
}

uint64_t GraphicsSourceInput::FrameDataSize() const {
  if (replayed_) return replayed_->dataSize;
  return static_cast<uint64_t>(source_.frameDataSize > 0 ? source_.frameDataSize : 0);
}

void GraphicsSourceInput::KeepFrames(uint64_t reads, uint64_t budget) {
  keptAll_ = false;
  keepReads_ = reads;
  kept_.Start(source_.outputFrame.size(), budget);
}

bool GraphicsSourceInput::ReplayKeptFrames() {
  keepReads_ = 0;
  if (!keptAll_) {
    kept_.Clear();  // the second pass reads the input again
    return false;
  }
  kept_.Replay();
  replayed_ = nullptr;
  replaying_ = true;
  return true;
}

bool GraphicsSourceInput::PassOnReports() {
  std::vector<std::pair<toolsupport::ProgressKind, std::string>> lines;
  {
    std::lock_guard<std::mutex> lock(held_->mutex);
    lines.swap(held_->lines);
  }
  for (const auto& [kind, text] : lines) own_.Show(kind, text);
  if (own_.Cancelled()) held_->stop = true;
  return !held_->stop;
}

}  // namespace compressor
