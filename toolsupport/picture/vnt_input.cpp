// `.vnt` videos through the playback library, decoded into a buffer of our own.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "toolsupport/picture/graphics_inputs.h"
#include "toolsupport/picture/input_reasons.h"
#include "platform/image/image.h"
#include "playback/vant.h"
#include "playback/video_file_format.h"

namespace toolsupport {
namespace {

class VntInput : public FrameInput {
 public:
  ~VntInput() override {
    if (video_) {
      VantToBuffer(video_, 0, 0, 0, 0, nullptr, 0);
      VantClose(video_);
    }
  }

  // False when the file cannot be taken; for a video, why in `description`.
  bool Open(const std::string& path, InputDescription& description) {
    path_ = path;
    video_ = VantOpen(path.c_str(), 0, 0);
    if (!video_) {
      const bool tooLarge = errno == EOVERFLOW;
      const std::optional<FileStart> start = ReadFileStart(path);
      if (start && MayBeVntVideo(start->bytes.data(), start->size)) {
        description.Refuse(tooLarge ? "the video is too large" : kVideoDamaged);
      }
      return false;
    }
    const uint32_t width = video_->header.width, height = video_->header.height;
    if (width == 0 || height == 0) return description.Refuse(kVideoDamaged);
    // The decode buffer is as large as the image layer lets a picture be, no larger.
    if (width > platform::kMaxImageSide || height > platform::kMaxImageSide ||
        uint64_t{width} * height > platform::kMaxImageBytes) {
      return description.Refuse(TooLargeReason("video", width, height));
    }
    width_ = static_cast<int32_t>(width);
    height_ = static_cast<int32_t>(height);
    buffer_.assign(static_cast<size_t>(width_) * height_, 0);
    return VantToBuffer(video_, 0, 0, width_, height_, buffer_.data(), 0) != 0 || description.Refuse(kVideoDamaged);
  }
  const VantVideo& video() const { return *video_; }

  bool Read(InputFrame& frame, std::array<uint8_t, 768>& palette) override {
    frame = {buffer_.data(), width_, width_, height_, 8, video_->currentFrameSize};
    // A file cut short plays up to the cut; the frames after it cannot be read.
    if (video_->readFailed) return ReadFailed(path_, EndsEarly(video_->currentFrame, video_->header.frames));
    VantDoFrame(video_);
    std::memcpy(palette.data(), video_->palette, palette.size());
    VantNextFrame(video_);
    return true;
  }
  void Rewind() override { VantGoto(video_, 1); }

 private:
  VantVideo* video_ = nullptr;
  std::string path_;
  int32_t width_ = 0, height_ = 0;
  std::vector<uint8_t> buffer_;
};

}  // namespace

bool MayBeVntVideo(const uint8_t* start, size_t size) {
  return size >= sizeof vntfile::kMagic && std::memcmp(start, vntfile::kMagic, sizeof vntfile::kMagic) == 0;
}

std::unique_ptr<FrameInput> OpenVntInput(const std::string& name, InputDescription& description) {
  std::string path = WithDefaultExtension(name, "vnt");
  auto input = std::make_unique<VntInput>();
  if (!input->Open(path, description)) return nullptr;
  const VantVideo& video = input->video();
  description.name = path;
  description.kind = kGraphicsVnt;
  description.width = static_cast<int32_t>(video.header.width);
  description.height = static_cast<int32_t>(video.header.height);
  description.frames = static_cast<int32_t>(std::min<uint32_t>(video.header.frames, INT32_MAX));
  description.frameRate = video.header.frameRate;
  description.bitsPerPixel = 8;
  return input;
}

}  // namespace toolsupport
