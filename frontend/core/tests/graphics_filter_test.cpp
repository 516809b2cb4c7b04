#include "frontend/core/graphics_filter.h"

#include <gtest/gtest.h>

#include "frontend/core/file_mask.h"

namespace frontend {
namespace {

// The filters as the pages have always shown them: made from the formats table, they must keep
// every caption, mask and order.
TEST(GraphicsFilters, KeepTheirEntriesCaptionsAndOrder) {
  const std::string pictures =
      "Graphics files|*.avi;*.flc;*.fli;*.vnt;*.tga;*.bmp;*.jpg;*.pcx;*.tif;*.gif;*.lst|"
      "AVI files only|*.avi|Flic files only|*.flc;*.fli|Vant files only|*.vnt|TGA files only|*.tga|"
      "BMP files only|*.bmp|JPG files only|*.jpg|PCX files only|*.pcx|TIF files only|*.tif|"
      "GIF files only|*.gif|";
  EXPECT_EQ(GraphicsInputFilter(), pictures + "\"List of graphics files\" files only|*.lst|All files *.*|*.*");
  EXPECT_EQ(CompressInputFilter(), pictures + "List of graphics files|*.lst|All files|*.*");
  // Every entry's mask matches a file of its own kind, and the first mask matches them all.
  const std::vector<FilterEntry> entries = ParseFilter(GraphicsInputFilter());
  ASSERT_EQ(entries.size(), 12u);
  const FileMask every(entries[0].mask);
  for (size_t i = 1; i + 1 < entries.size(); ++i) {
    const std::string file = "clip" + FileMask(entries[i].mask).FirstExtension();
    EXPECT_TRUE(FileMask(entries[i].mask).Matches(file)) << file;
    EXPECT_TRUE(every.Matches(file)) << file;
  }
}

}  // namespace
}  // namespace frontend
