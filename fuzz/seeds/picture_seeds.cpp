// Pictures saved through the image layer in every format it writes, and the variants it writes,
// each after the byte that picks its format for the picture target.
#include <fstream>
#include <iterator>

#include "fuzz/seeds/seed_folder.h"
#include "platform/image/image.h"
#include "platform/image/picture_formats.h"

namespace fuzzseeds {
namespace {

using platform::ImageFormat;

platform::Image MakeImage(int32_t width, int32_t height, int32_t bits) {
  platform::Image image;
  if (platform::AllocateImage(image, width, height, bits) != platform::ImageStatus::Ok) CannotMake("an image");
  const int32_t colours = bits >= 8 ? 256 : 1 << bits;
  for (int32_t i = 0; i < colours && bits <= 8; ++i) {
    image.palette[4 * i] = static_cast<uint8_t>(i * 3);
    image.palette[4 * i + 1] = static_cast<uint8_t>(255 - i);
    image.palette[4 * i + 2] = static_cast<uint8_t>(i * 7);
  }
  image.coloursUsed = bits <= 8 ? colours : 0;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = image.RowFromTop(y);
    for (int32_t b = 0; b < image.pitch; ++b) row[b] = static_cast<uint8_t>(b * 13 + y * 29);
  }
  return image;
}

// Saves the image as a seed "<kind>.<extension>"; false when the writer does not take it.
bool SavePictureSeed(const SeedFolders& folders, ImageFormat format, const std::string& kind,
                     const platform::Image& image, int option) {
  const std::span<const platform::PictureFormat> formats = platform::PictureFormats();
  const platform::PictureFormat& entry = platform::PictureFormatOf(format);
  const std::string path = folders.Path("picture", kind + "." + entry.extension);
  if (platform::SaveImage(format, path, image, option) != platform::ImageStatus::Ok) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) CannotMake(path);
  std::vector<uint8_t> bytes{static_cast<uint8_t>(&entry - formats.data())};
  bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  folders.Write("picture", kind + "." + entry.extension, bytes);
  return true;
}

}  // namespace

void WritePictureSeeds(const SeedFolders& folders) {
  const platform::Image paletted = MakeImage(13, 7, 8);
  const platform::Image trueColour = MakeImage(9, 5, 24);
  for (const platform::PictureFormat& format : platform::PictureFormats()) {
    if (!format.Read() || !format.Written()) continue;
    if (!SavePictureSeed(folders, format.format, "paletted", paletted, format.saveOption)) {
      CannotMake(std::string("a paletted ") + format.name);
    }
    // A writer that takes only 8-bit pictures gives no true-colour seed.
    SavePictureSeed(folders, format.format, "true_colour", trueColour, format.saveOption);
  }
  // The other ways the writers save.
  const struct {
    const char* kind;
    ImageFormat format;
    const platform::Image* image;
    int option;
  } variants[] = {
      {"paletted_no_runs", ImageFormat::Tga, &paletted, 0},
      {"true_colour_90", ImageFormat::Jpeg, &trueColour, 90},
      {"paletted_40", ImageFormat::Jpeg, &paletted, 40},
      {"paletted_lzw", ImageFormat::Tiff, &paletted, 5},
      {"true_colour_packbits", ImageFormat::Tiff, &trueColour, 32773},
  };
  for (const auto& each : variants) {
    if (!SavePictureSeed(folders, each.format, each.kind, *each.image, each.option)) CannotMake(each.kind);
  }
  for (const int32_t bits : {1, 4}) {
    const std::string kind = "depth" + std::to_string(bits);
    if (!SavePictureSeed(folders, ImageFormat::Bmp, kind, MakeImage(11, 3, bits), 0)) CannotMake(kind);
  }
}

}  // namespace fuzzseeds
