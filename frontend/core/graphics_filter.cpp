#include "frontend/core/graphics_filter.h"

#include "platform/image/picture_formats.h"

namespace frontend {
namespace {

std::string InputFilter(const std::string& listCaption, const std::string& allCaption) {
  std::string mask = "*.avi;*.flc;*.fli;*.vnt";
  std::string pictures;
  for (const platform::PictureFormat* format : platform::PictureFormatsBy(&platform::PictureFormat::filter)) {
    const std::string pattern = std::string("*.") + format->extension;
    mask += ";" + pattern;
    pictures += std::string(format->name) + " files only|" + pattern + "|";
  }
  mask += ";*.lst";
  return "Graphics files|" + mask + "|AVI files only|*.avi|Flic files only|*.flc;*.fli|Vant files only|*.vnt|" +
         pictures + listCaption + "|*.lst|" + allCaption + "|*.*";
}

}  // namespace

const std::string& GraphicsInputFilter() {
  static const std::string filter = InputFilter("\"List of graphics files\" files only", "All files *.*");
  return filter;
}

const std::string& CompressInputFilter() {
  static const std::string filter = InputFilter("List of graphics files", "All files");
  return filter;
}

}  // namespace frontend
