#pragma once
// The picture formats, one entry each: its names, extensions, reader and writer, and where it
// stands in the lists of formats that the tools and the front end show. The readers' dispatch,
// the tools' extension rules and output types, the pages' output types and the file filters are
// all made from this table, so a new format is an entry here (with its ImageFormat) and its
// reader and writer.
#include <span>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace platform {

namespace image_codec {
struct Picture;
}

struct PictureFormat {
  ImageFormat format;
  const char* name;    // "JPG": in usage texts and in the filters' "JPG files only"
  const char* plural;  // "JPEGs": in the output types' "Output as JPEGs" and "Create JPEGs"
  // Lower case, without the dot. `extension` is the one the toolkit gives and looks for: of the
  // pictures it writes, added to a name that has none, in the filters. Names ending in
  // `otherExtension` (when there is one) are of the format too.
  const char* extension;
  const char* otherExtension;
  // Places in the lists, counted from 1; 0 keeps the format out of that list.
  // - output: among the output types of the tools and the pages, whose numbers are stored in
  //   settings files, so a new format takes the next free number; 0 for a format not written.
  // - probe: the order in which the tools try a file whose kind they do not know.
  // - filter: the order of the "... files only" entries of the file filters.
  // The picture viewer tries the formats in the order of the table.
  int output;
  int probe;
  int filter;
  // The reader (both null for a format only written) and the writer (null for one only read).
  ImageStatus (*info)(const std::string& path, ImageInfo& info);
  ImageStatus (*load)(const std::string& path, image_codec::Picture& picture);
  ImageStatus (*save)(const std::string& path, const Image& image, int option);
  int saveOption;  // the SaveImage option the tools write the format with
  int savedBits;   // 8 or 24: the depth the tools hand the writer
  // A quicker load, or null: true when the file's pixels lay as the image keeps them and were
  // read straight into it; false leaves the file to `load`.
  bool (*loadStored)(const std::string& path, Image& image);

  bool Read() const { return info != nullptr && load != nullptr; }
  bool Written() const { return save != nullptr; }
};

// Every format, in the order of ImageFormat.
std::span<const PictureFormat> PictureFormats();
const PictureFormat& PictureFormatOf(ImageFormat format);

// The formats that have a place in one of the lists (&PictureFormat::output, ::probe or
// ::filter), in its order.
std::vector<const PictureFormat*> PictureFormatsBy(int PictureFormat::*place);

// The format whose extension, either spelling, ends the name (case ignored); null for none.
const PictureFormat* PictureFormatOfName(const std::string& path);

// The formats' names joined for a sentence: "BMP, JPG, TGA, TIF, PCX or GIF" with `lastJoin`
// " or ".
std::string PictureFormatNames(const std::vector<const PictureFormat*>& formats, const char* lastJoin);

}  // namespace platform
