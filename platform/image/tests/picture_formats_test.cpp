#include "platform/image/picture_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "testsupport/scratch_directory.h"

namespace platform {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The lists' numbers are what settings files store (output types) and what decides which reader
// takes a file (probing), so each list numbers its formats 1, 2, ... without a gap or a repeat,
// and a format is in the lists exactly when it can be listed there.
TEST(PictureFormats, EachListNumbersItsFormatsFromOneWithoutGaps) {
  for (int PictureFormat::*place : {&PictureFormat::output, &PictureFormat::probe, &PictureFormat::filter}) {
    const std::vector<const PictureFormat*> listed = PictureFormatsBy(place);
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i]->*place, static_cast<int>(i) + 1) << listed[i]->name;
  }
  for (const PictureFormat& format : PictureFormats()) {
    EXPECT_EQ(format.output > 0, format.Written()) << format.name;
    EXPECT_EQ(format.probe > 0, format.Read()) << format.name;
    EXPECT_EQ(format.filter > 0, format.Read()) << format.name;
    EXPECT_TRUE(format.savedBits == 8 || format.savedBits == 24) << format.name;
  }
  // The tools number picture kinds by ImageFormat, and the viewer tries the table's order.
  for (size_t i = 0; i < PictureFormats().size(); ++i) {
    const ImageFormat format = static_cast<ImageFormat>(i);
    EXPECT_EQ(PictureFormats()[i].format, format);
    EXPECT_EQ(&PictureFormatOf(format), &PictureFormats()[i]);
  }
}

TEST(PictureFormats, TheListsKeepTheirOrders) {
  EXPECT_EQ(PictureFormatNames(PictureFormatsBy(&PictureFormat::output), " or "), "BMP, JPG, TGA, TIF, PCX or GIF");
  // TGA has no signature: it is tried after every format that has one but JPEG.
  EXPECT_EQ(PictureFormatNames(PictureFormatsBy(&PictureFormat::probe), ", "), "BMP, GIF, TIF, PCX, TGA, JPG");
  EXPECT_EQ(PictureFormatNames(PictureFormatsBy(&PictureFormat::filter), ", "), "TGA, BMP, JPG, PCX, TIF, GIF");
  EXPECT_EQ(PictureFormatNames({}, " or "), "");
  EXPECT_EQ(PictureFormatNames({&PictureFormatOf(ImageFormat::Gif)}, " or "), "GIF");
}

TEST(PictureFormats, EverySpellingOfAnExtensionNamesItsFormatAndNoOther) {
  for (const PictureFormat& format : PictureFormats()) {
    for (const char* extension : {format.extension, format.otherExtension}) {
      if (extension == nullptr) continue;
      for (const std::string& spelt : {std::string(extension), Upper(extension)}) {
        const std::string name = "/p.q/a b." + spelt;
        EXPECT_EQ(PictureFormatOfName(name), &format) << name;
        ImageFormat found{};
        EXPECT_TRUE(ImageFormatFromExtension(name, found)) << name;
        EXPECT_EQ(found, format.format) << name;
      }
    }
  }
  for (const char* name : {"a.bmpx", "a.xbmp", "a", "a.", "/p.bmp/a", "a.jpe", "a.tif.txt", ".gif/a"}) {
    EXPECT_EQ(PictureFormatOfName(name), nullptr) << name;
    ImageFormat found{};
    EXPECT_FALSE(ImageFormatFromExtension(name, found)) << name;
  }
}

// A picture that the tools write (at the entry's option and depth) is taken, when its kind is
// probed in the tools' order, by its own format's reader, at its size.
TEST(PictureFormats, WhatTheToolsWriteIsProbedAsItsOwnFormat) {
  testsupport::ScratchDirectory dir;
  for (const PictureFormat* format : PictureFormatsBy(&PictureFormat::output)) {
    Image image;
    ASSERT_EQ(AllocateImage(image, 13, 7, format->savedBits), ImageStatus::Ok);
    for (int i = 0; i < 256; ++i) image.palette[i * 4 + 1] = static_cast<uint8_t>(i);
    for (int32_t y = 0; y < image.height; ++y) {
      for (int32_t x = 0; x < image.width * format->savedBits / 8; ++x) {
        image.RowFromTop(y)[x] = static_cast<uint8_t>(x * 17 + y * 5);
      }
    }
    const std::string path = dir / (std::string("written.") + format->extension);
    ASSERT_EQ(SaveImage(format->format, path, image, format->saveOption), ImageStatus::Ok) << format->name;
    const PictureFormat* taker = nullptr;
    ImageInfo info;
    for (const PictureFormat* probed : PictureFormatsBy(&PictureFormat::probe)) {
      if (ReadImageInfo(probed->format, path, info) == ImageStatus::Ok) {
        taker = probed;
        break;
      }
    }
    ASSERT_EQ(taker, format) << format->name;
    EXPECT_EQ(info.width, 13) << format->name;
    EXPECT_EQ(info.height, 7) << format->name;
  }
}

// The words of `cell` that are three or four capitals, as format names are written.
std::set<std::string> FormatNames(const std::string& cell) {
  std::set<std::string> names;
  size_t at = 0;
  while (at < cell.size()) {
    size_t end = at;
    while (end < cell.size() && (std::isalnum(static_cast<unsigned char>(cell[end])) || cell[end] == '_')) ++end;
    if (end == at) {
      ++at;
      continue;
    }
    const std::string word = cell.substr(at, end - at);
    const bool capitals = std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (capitals && word.size() >= 3 && word.size() <= 4) names.insert(word);
    at = end;
  }
  return names;
}

// The README's table of formats names the pictures read and written as this table does: its
// "Pictures" row, the read cell and then the written cell.
TEST(PictureFormats, TheReadmeNamesThePicturesReadAndWritten) {
  const char* source = std::getenv("VANT_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream readme(std::string(source) + "/README.md");
  std::string line;
  while (std::getline(readme, line) && line.rfind("| Pictures |", 0) != 0) {
  }
  ASSERT_EQ(line.rfind("| Pictures |", 0), 0u) << "the README has no Pictures row";
  std::vector<std::set<std::string>> cells;
  std::stringstream row(line.substr(std::string("| Pictures |").size()));
  for (std::string cell; std::getline(row, cell, '|');) cells.push_back(FormatNames(cell));
  ASSERT_GE(cells.size(), 2u);
  std::set<std::string> read, written;
  for (const PictureFormat& format : PictureFormats()) {
    if (format.Read()) read.insert(format.name);
    if (format.Written()) written.insert(format.name);
  }
  EXPECT_EQ(cells[0], read);
  EXPECT_EQ(cells[1], written);
}

}  // namespace
}  // namespace platform
