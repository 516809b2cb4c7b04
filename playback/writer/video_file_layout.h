#pragma once
// The one writer of the .vnt layout: the header and both tables as placeholders at the start,
// the tree data padded so that the first frame starts at a multiple of 512, frames padded to
// multiples of 4, then the header and the tables over their placeholders. What goes inside the
// tree data and the frames is written by the caller straight into the output, between the
// calls that mark where each part begins and ends, so that a frame can be streamed out as it is
// coded.
#include <cstdint>
#include <span>
#include <vector>

#include "playback/vant.h"

namespace vntfile {

// Where the layout's bytes go.
class VideoFileOutput {
 public:
  virtual ~VideoFileOutput() = default;
  // Adds the bytes at the end; false when they could not be written.
  virtual bool Append(std::span<const uint8_t> bytes) = 0;
  // The bytes written so far, including those the caller wrote itself.
  virtual uint64_t End() = 0;
  // Writes the bytes over earlier ones from `offset` on; the end stays where it was.
  virtual bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes) = 0;
};

class VideoFileLayout {
 public:
  explicit VideoFileLayout(VideoFileOutput& output) : output_(output) {}

  // Writes the placeholders into an empty output. `frameCount` is the header's count; with
  // `ringFrame` one frame more is stored, the ring frame last.
  bool Begin(uint32_t frameCount, bool ringFrame);
  // After the tree data: pads it so that the first frame starts at a multiple of 512.
  bool EndTreeData();
  // Marks where the next frame begins; false once every frame is in.
  bool BeginFrame();
  // After the frame's chunks and video data: pads the frame to a multiple of 4 and notes its
  // size and its type byte (which chunks it holds).
  bool EndFrame(uint8_t type);
  // Writes the header and both tables over the placeholders once every frame is in. `header`
  // gives width, height, frame rate, the height-scaling flags, audio sizes, tree sizes and rate
  // words; magic, frame count, ring flag and tree data size are filled in here.
  bool Finish(VideoFileHeader header);

  // The header as Finish wrote it.
  const VideoFileHeader& header() const { return header_; }
  const std::vector<uint32_t>& frameSizes() const { return sizes_; }
  const std::vector<uint8_t>& frameTypes() const { return types_; }
  uint32_t treeDataSize() const { return treeDataSize_; }

 private:
  bool AppendZeros(uint64_t count);

  VideoFileOutput& output_;
  uint32_t frameCount_ = 0;
  bool ringFrame_ = false;
  uint64_t storedFrames_ = 0;
  uint64_t tablesEnd_ = 0;
  uint32_t treeDataSize_ = 0;
  uint64_t frameStart_ = 0;
  bool inFrame_ = false;
  std::vector<uint32_t> sizes_;
  std::vector<uint8_t> types_;
  VideoFileHeader header_{};
};

}  // namespace vntfile
