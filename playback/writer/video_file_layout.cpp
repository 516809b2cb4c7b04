#include "playback/writer/video_file_layout.h"

#include <algorithm>
#include <cstring>

#include "playback/video_file_format.h"

namespace vntfile {

bool VideoFileLayout::AppendZeros(uint64_t count) {
  static const uint8_t zeros[4096] = {};
  while (count > 0) {
    const size_t part = static_cast<size_t>(std::min<uint64_t>(count, sizeof zeros));
    if (!output_.Append({zeros, part})) return false;
    count -= part;
  }
  return true;
}

bool VideoFileLayout::Begin(uint32_t frameCount, bool ringFrame) {
  if (frameCount == 0 || output_.End() != 0) return false;
  frameCount_ = frameCount;
  ringFrame_ = ringFrame;
  storedFrames_ = uint64_t{frameCount} + (ringFrame ? 1 : 0);
  tablesEnd_ = kHeaderSize + 5 * storedFrames_;
  treeDataSize_ = 0;
  inFrame_ = false;
  sizes_.clear();
  types_.clear();
  return AppendZeros(tablesEnd_);
}

bool VideoFileLayout::EndTreeData() {
  if (!AppendZeros(PaddingTo(output_.End(), kFirstFrameAlignment))) return false;
  const uint64_t size = output_.End() - tablesEnd_;
  if (size > UINT32_MAX) return false;
  treeDataSize_ = static_cast<uint32_t>(size);
  return true;
}

bool VideoFileLayout::BeginFrame() {
  if (inFrame_ || sizes_.size() >= storedFrames_) return false;
  frameStart_ = output_.End();
  inFrame_ = true;
  return true;
}

bool VideoFileLayout::EndFrame(uint8_t type) {
  if (!inFrame_) return false;
  inFrame_ = false;
  if (!AppendZeros(PaddingTo(output_.End(), kFramePadding))) return false;
  const uint64_t size = output_.End() - frameStart_;
  if (size > UINT32_MAX) return false;
  sizes_.push_back(static_cast<uint32_t>(size));
  types_.push_back(type);
  return true;
}

bool VideoFileLayout::Finish(VideoFileHeader header) {
  if (inFrame_ || sizes_.size() != storedFrames_) return false;
  std::memcpy(header.magic, kMagic, 4);
  header.frames = frameCount_;
  header.flags = (header.flags & ~kFlagRingFrame) | (ringFrame_ ? kFlagRingFrame : 0);
  header.treeDataSize = treeDataSize_;
  header.reserved = 0;
  header_ = header;

  std::vector<uint8_t> start(tablesEnd_);
  SerializeHeader(header, start.data());
  uint8_t* p = start.data() + kHeaderSize;
  for (uint32_t size : sizes_) {
    StoreLE32(p, size);
    p += 4;
  }
  std::copy(types_.begin(), types_.end(), p);
  return output_.WriteAt(0, start);
}

}  // namespace vntfile
