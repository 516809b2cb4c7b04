#include "platform/image/picture_formats.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/image/image_codec.h"

namespace platform {
namespace {

using namespace image_codec;

// TGA has no signature and is probed strictly, before JPEG. The tools save BMP uncompressed,
// JPEG at quality 100, TGA with run-length packets and TIFF uncompressed; TGA gets 24 bits.
constexpr PictureFormat kFormats[] = {
    // format          name   plural   extensions     output probe filter  reader              writer   option bits  quicker load
    {ImageFormat::Bmp,  "BMP", "BMPs",  "bmp", "dib",  1,     1,    2,      BmpInfo,  BmpLoad,  BmpSave,  0,   8,   BmpLoadStored},
    {ImageFormat::Gif,  "GIF", "GIFs",  "gif", nullptr, 6,    2,    6,      GifInfo,  GifLoad,  GifSave,  0,   8,   nullptr},
    {ImageFormat::Tiff, "TIF", "TIFs",  "tif", "tiff", 4,     3,    5,      TiffInfo, TiffLoad, TiffSave, 1,   8,   nullptr},
    {ImageFormat::Jpeg, "JPG", "JPEGs", "jpg", "jpeg", 2,     6,    3,      JpegInfo, JpegLoad, JpegSave, 100, 8,   nullptr},
    {ImageFormat::Tga,  "TGA", "TGAs",  "tga", nullptr, 3,    5,    1,      TgaInfo,  TgaLoad,  TgaSave,  1,   24,  nullptr},
    {ImageFormat::Pcx,  "PCX", "PCXs",  "pcx", nullptr, 5,    4,    4,      PcxInfo,  PcxLoad,  PcxSave,  0,   8,   nullptr},
};

bool SameIgnoringCase(const std::string& given, const char* known) {
  if (known == nullptr || given.size() != std::strlen(known)) return false;
  for (size_t i = 0; i < given.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(given[i])) != known[i]) return false;
  }
  return true;
}

}  // namespace

std::span<const PictureFormat> PictureFormats() { return kFormats; }

const PictureFormat& PictureFormatOf(ImageFormat format) {
  for (const PictureFormat& entry : kFormats) {
    if (entry.format == format) return entry;
  }
  return kFormats[0];
}

std::vector<const PictureFormat*> PictureFormatsBy(int PictureFormat::*place) {
  std::vector<const PictureFormat*> listed;
  for (const PictureFormat& entry : kFormats) {
    if (entry.*place > 0) listed.push_back(&entry);
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [place](const PictureFormat* a, const PictureFormat* b) { return a->*place < b->*place; });
  return listed;
}

const PictureFormat* PictureFormatOfName(const std::string& path) {
  const size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return nullptr;
  const std::string extension = path.substr(dot + 1);
  for (const PictureFormat& entry : kFormats) {
    if (SameIgnoringCase(extension, entry.extension) || SameIgnoringCase(extension, entry.otherExtension)) {
      return &entry;
    }
  }
  return nullptr;
}

std::string PictureFormatNames(const std::vector<const PictureFormat*>& formats, const char* lastJoin) {
  std::string names;
  for (size_t i = 0; i < formats.size(); ++i) {
    if (i > 0) names += i + 1 == formats.size() ? lastJoin : ", ";
    names += formats[i]->name;
  }
  return names;
}

}  // namespace platform
