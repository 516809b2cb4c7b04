#pragma once
// The picture input as the encoder's frame provider.
#include <memory>

#include "compressor/frame_fetch.h"
#include "toolsupport/picture/graphics_source.h"

namespace compressor {

// While it exists, what the source reports (its status lines, its questions whether to stop)
// is held for PassOnReports, so that frames can be read on any thread.
class GraphicsSourceInput : public EncoderInput {
 public:
  explicit GraphicsSourceInput(toolsupport::GraphicsSource& source);
  // The source reports straight again (through its progress as it is then).
  ~GraphicsSourceInput() override;
  GraphicsSourceInput(const GraphicsSourceInput&) = delete;
  GraphicsSourceInput& operator=(const GraphicsSourceInput&) = delete;

  toolsupport::Status NextFrame() override { return toolsupport::NextGraphicsFrame(source_); }
  void Rewind() override { toolsupport::RewindGraphicsInput(source_); }
  const uint8_t* Pixels() const override { return source_.outputFrame.data(); }
  size_t Pitch() const override { return static_cast<size_t>(source_.outputPitch); }
  size_t Rows() const override {
    return source_.outputPitch > 0 ? source_.outputFrame.size() / Pitch() : 0;
  }
  const uint8_t* Palette() const override { return source_.outputPalette.data(); }
  uint64_t FrameDataSize() const override {
    return static_cast<uint64_t>(source_.frameDataSize > 0 ? source_.frameDataSize : 0);
  }
  bool PassOnReports() override;

  struct HeldReports;

 private:
  toolsupport::GraphicsSource& source_;
  toolsupport::Progress own_;  // the source's progress as it was
  // Shared with the progress the source reports through meanwhile, which the source and its
  // inputs may keep copies of.
  std::shared_ptr<HeldReports> held_;
};

}  // namespace compressor
