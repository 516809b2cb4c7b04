#pragma once
// The decode destination a video holds (set by VantToBuffer).
#include "playback/vant.h"

namespace playback {

// Frees the video's destination, if any, and leaves it without one.
void ReleaseDestination(VantVideo* video);

}  // namespace playback
