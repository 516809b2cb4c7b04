#pragma once
// Why an input whose kind a reader knows by its bytes cannot be opened, in words that complete
// "Error opening: <file> (...)".
#include <cstdint>
#include <string>

namespace toolsupport {

inline constexpr char kVideoDamaged[] = "the video is damaged or cut short";

// "the video is too large: 40000 x 30 pixels" for `what` "video".
inline std::string TooLargeReason(const char* what, int64_t width, int64_t height) {
  return std::string("the ") + what + " is too large: " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels";
}

}  // namespace toolsupport
