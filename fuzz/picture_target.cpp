#include "fuzz/fuzz_targets.h"
#include "fuzz/harness_limits.h"
#include "fuzz/input_file.h"
#include "platform/image/picture_formats.h"

namespace fuzz {

int FuzzPicture(const uint8_t* data, size_t size) {
  const std::span<const platform::PictureFormat> formats = platform::PictureFormats();
  if (size == 0 || data[0] >= formats.size() || !formats[data[0]].Read()) return 0;
  const platform::PictureFormat& format = formats[data[0]];
  const std::string& path = WriteInputFile(data + 1, size - 1, std::string(".") + format.extension);
  platform::ImageInfo info;
  if (path.empty() || platform::ReadImageInfo(format.format, path, info) != platform::ImageStatus::Ok) return 0;
  if (uint64_t(info.width) * uint64_t(info.height) > kMaxPixels) return 0;
  platform::Image image;
  if (platform::AllocateImage(image, info.width, info.height, info.bitsPerPixel) != platform::ImageStatus::Ok) {
    return 0;
  }
  platform::LoadImage(format.format, path, image);
  platform::FreeImage(image);
  return 0;
}

}  // namespace fuzz
