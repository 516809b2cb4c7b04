// An input that no reader takes is refused with the reason: the system's, or the words of the
// reader that knew the file's kind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "playback/tests/coded_video.h"
#include "testsupport/file_contents.h"
#include "toolsupport/picture/graphics_source.h"
#include "toolsupport/picture/image_calls.h"
#include "toolsupport/tests/media_test_files.h"

namespace toolsupport {
namespace {

using testing_files::ByteWriter;

// An uncompressed bitmap of the size and depth its header says, with a few bytes of pixels.
std::vector<uint8_t> BitmapHeader(int32_t width, int32_t height, uint16_t bits) {
  ByteWriter bmp;
  bmp.Text("BM").U32(54 + 16).U32(0).U32(54);
  bmp.U32(40).U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height)).U16(1).U16(bits);
  bmp.U32(0).U32(16).U32(0).U32(0).U32(0).U32(0);
  bmp.Bytes(std::vector<uint8_t>(16, 0));
  return bmp.bytes;
}

// The first `keep` bytes of a file, in place.
void CutFile(const std::string& path, size_t keep) {
  std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
  bytes.resize(keep);
  testing_files::WriteBytes(path, bytes);
}

void WriteVideo(const std::string& path) {
  playback::CodedVideoSpec spec;
  for (uint32_t f = 0; f < 3; ++f) {
    spec.pictures.push_back(playback::Picture(8, 4, static_cast<uint8_t>(f)));
    spec.palettes.push_back(playback::TestPalette());
  }
  playback::WriteCodedVideo(path, spec);
}

// Writes a 64 × 64 TIFF; false where TIFF pictures cannot be written here.
bool WriteTiff(const std::string& path) {
  ImageRecord image;
  if (allocimage(&image, 64, 64, 8) != 0) return false;
  for (int y = 0; y < 64; ++y) std::memset(image.RowFromTop(y), y, 64);
  return savetif(path.c_str(), &image, 1) == 0;
}

std::string OpenFailure(const std::string& name) {
  Result<std::unique_ptr<GraphicsSource>> opened = OpenGraphicsInput({}, "", {}, name);
  return opened.ok() ? "opened" : opened.status().message();
}

// The messages of the first frame of a video whose palette is to come from `palette`, one a line.
std::string PaletteSourceFailure(const std::string& video, const std::string& palette) {
  GraphicsSwitches switches;
  switches.paletteSource = palette;
  Result<std::unique_ptr<GraphicsSource>> opened = OpenGraphicsInput({}, "", switches, video);
  if (!opened.ok()) return "the input failed: " + opened.status().message();
  const Status status = NextGraphicsFrame(*opened.value());
  std::string text;
  for (const std::string& message : status.messages()) text += message + "\n";
  return status.ok() ? "read" : text;
}

// Given as the input or as the palette source, the same file is refused for the same reason, once.
TEST(GraphicsSource, AnInputNoReaderTakesIsRefusedWithTheReason) {
  testing_files::ScratchDirectory dir;
  struct Case {
    const char* what;
    const char* name;                            // in the scratch folder
    std::function<bool(const std::string&)> make;  // false: the case cannot be made here
    const char* reason;
  };
  const Case cases[] = {
      {"a missing file", "gone.bmp", [](const std::string&) { return true; }, "No such file or directory"},
      {"a name without extension, with no file of any extension", "gone", [](const std::string&) { return true; },
       "No such file or directory"},
      {"a file that may not be read", "locked.bmp",
       [](const std::string& path) {
         testing_files::WriteBytes(path, BitmapHeader(2, 2, 8));
         return geteuid() != 0 && chmod(path.c_str(), 0) == 0;  // root reads it all the same
       },
       "Permission denied"},
      {"a bitmap of a depth no reader reads", "seven.bmp",
       [](const std::string& path) {
         testing_files::WriteBytes(path, BitmapHeader(2, 2, 7));
         return true;
       },
       "this kind of picture cannot be read"},
      {"a bitmap no pixel wide", "empty.bmp",
       [](const std::string& path) {
         testing_files::WriteBytes(path, BitmapHeader(0, 3, 8));
         return true;
       },
       "the picture is damaged or cut short"},
      {"a bitmap of a negative width", "negative.bmp",
       [](const std::string& path) {
         testing_files::WriteBytes(path, BitmapHeader(-3, 3, 8));
         return true;
       },
       "the picture is damaged or cut short"},
      {"a video cut inside its header", "cut.vnt",
       [](const std::string& path) {
         WriteVideo(path);
         CutFile(path, 32);
         return true;
       },
       "the video is damaged or cut short"},
      {"a TIFF cut short", "cut.tif",
       [](const std::string& path) {
         if (!WriteTiff(path)) return false;
         CutFile(path, 1000);
         return true;
       },
       "the picture is damaged or cut short"},
      {"bytes of no known kind", "notes.dat",
       [](const std::string& path) {
         testing_files::WriteText(path, "Nothing but a few words of text, in no picture or video format.\n");
         return true;
       },
       "no reader knows this kind of file"},
  };
  const std::string video = dir / "in.vnt";
  WriteVideo(video);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / c.name;
    if (!c.make(path)) continue;
    EXPECT_EQ(OpenFailure(path), "Error opening: " + path + " (" + c.reason + ").");
    EXPECT_EQ(PaletteSourceFailure(video, path),
              "Error opening palette graphics file: " + path + " (" + c.reason + ").\n");
  }
  EXPECT_EQ(PaletteSourceFailure(video, video), "read");

  // A picture past the limits keeps its own message, with the size its header says.
  testing_files::WriteBytes(dir / "huge.bmp", BitmapHeader(100000, 3, 8));
  EXPECT_EQ(OpenFailure(dir / "huge.bmp"),
            "Error opening: " + dir / "huge.bmp: the picture is too large: 100000 x 3 pixels.");
}

// A folder named as the palette source is named for what it is, in the palette's message.
TEST(GraphicsSource, APaletteSourceThatIsAFolderIsNamedForWhatItIs) {
  testing_files::ScratchDirectory dir;
  const std::string video = dir / "in.vnt", folder = dir / "folder";
  WriteVideo(video);
  std::filesystem::create_directory(folder);
  EXPECT_EQ(PaletteSourceFailure(video, folder), "Error opening palette graphics file: " + folder + " (Is a directory).\n");
}

}  // namespace
}  // namespace toolsupport
