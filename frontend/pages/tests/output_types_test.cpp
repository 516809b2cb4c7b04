#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/pages/compress_command.h"
#include "frontend/pages/graphics_command.h"

namespace frontend {
namespace {

// The "&Type" menus as the pages have always shown them, made from the formats table; their
// numbers are what the settings file stores.
TEST(OutputTypes, BothMenusKeepTheirCaptionsNumbersAndExtensions) {
  const std::vector<std::string> graphics = {"Output as Input Format", "Output as a Flic", "Output as BMPs",
                                             "Output as JPEGs",        "Output as TGAs",   "Output as TIFs",
                                             "Output as PCXs",         "Output as GIFs"};
  EXPECT_EQ(GraphicsOutputTypeCaptions(), graphics);
  EXPECT_EQ(GraphicsOutputTypeCount(), 8);
  const std::vector<std::string> compress = {"Create a Vantrel file", "Create a Flic", "Create BMPs", "Create JPEGs",
                                             "Create TGAs",           "Create TIFs",   "Create PCXs", "Create GIFs"};
  EXPECT_EQ(CompressOutputTypeCaptions(), compress);
  EXPECT_EQ(CompressOutputTypeCount(), 8);
  const std::vector<std::string> extensions = {"vnt", "flc", "bmp", "jpg", "tga", "tif", "pcx", "gif"};
  for (int type = 0; type < CompressOutputTypeCount(); ++type) {
    EXPECT_EQ(CompressOutputExtension(type), extensions[type]) << type;
    if (type > 0) {
      EXPECT_EQ(GraphicsOutputExtension(type, "/p/a.avi"), extensions[type]) << type;
    }
  }
  EXPECT_EQ(std::string(CompressOutputExtension(-1)), "vnt");
  EXPECT_EQ(std::string(CompressOutputExtension(8)), "vnt");
}

}  // namespace
}  // namespace frontend
