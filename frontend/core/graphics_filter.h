#pragma once
// The file filters of the pages and dialogs that take picture and video inputs: every kind the
// tools read ("Graphics files"), then AVI, flic and Vant files, one entry for each picture
// format the tools read (picture_formats.h), list files and all files.
#include <string>

namespace frontend {

// The Graphics Processor page's filter, which the list editor's "&Insert" offers too.
const std::string& GraphicsInputFilter();
// The compress page's: the same entries, its captions for list files and all files shorter.
const std::string& CompressInputFilter();

}  // namespace frontend
