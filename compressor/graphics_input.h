#pragma once
// The picture input as the encoder's frame provider.
#include <array>
#include <memory>
#include <vector>

#include "compressor/frame_fetch.h"
#include "compressor/kept_frames.h"
#include "toolsupport/picture/graphics_source.h"

namespace compressor {

// While it exists, what the source reports (its status lines, its questions whether to stop)
// is held for PassOnReports, so that frames can be read on any thread. Frames read can be kept
// for a second pass, which then takes them from memory.
class GraphicsSourceInput : public EncoderInput {
 public:
  explicit GraphicsSourceInput(toolsupport::GraphicsSource& source);
  // The source reports straight again (through its progress as it is then).
  ~GraphicsSourceInput() override;
  GraphicsSourceInput(const GraphicsSourceInput&) = delete;
  GraphicsSourceInput& operator=(const GraphicsSourceInput&) = delete;

  toolsupport::Status NextFrame() override;
  void Rewind() override;
  const uint8_t* Pixels() const override { return replayed_ ? kept_.Pixels() : source_.outputFrame.data(); }
  size_t Pitch() const override { return static_cast<size_t>(source_.outputPitch); }
  size_t Rows() const override {
    const size_t bytes = replayed_ ? kept_.FrameBytes() : source_.outputFrame.size();
    return source_.outputPitch > 0 ? bytes / Pitch() : 0;
  }
  const uint8_t* Palette() const override { return replayed_ ? replayed_->palette.data() : source_.outputPalette.data(); }
  uint64_t FrameDataSize() const override;
  bool PassOnReports() override;

  // Keeps the frames of the next `reads` reads while they take at most `budget` bytes.
  void KeepFrames(uint64_t reads, uint64_t budget);
  // From here on the frames kept are given again in the order they were read, and rewinding
  // leaves that order alone: the pass makes the same calls as the one that read them. False,
  // the input being read again, when not every frame of that pass was kept.
  bool ReplayKeptFrames();

  struct HeldReports;

 private:
  toolsupport::GraphicsSource& source_;
  KeptFrames kept_;
  uint64_t keepReads_ = 0;  // reads still to keep
  bool keptAll_ = false;    // every read of the pass was kept
  bool replaying_ = false;
  const KeptFrames::Frame* replayed_ = nullptr;  // the current frame, when frames are replayed
  toolsupport::Progress own_;  // the source's progress as it was
  // Shared with the progress the source reports through meanwhile, which the source and its
  // inputs may keep copies of.
  std::shared_ptr<HeldReports> held_;
};

}  // namespace compressor
