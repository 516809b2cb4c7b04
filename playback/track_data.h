#pragma once
// One frame's sound of one track for a caller's buffer (VantGetTrackData), with what a reader
// that must not pass damage on needs besides: whether the frame's chunk holds the sound it
// declares.
#include <cstdint>

#include "playback/vant.h"

namespace playback {

struct TrackData {
  uint32_t bytes = 0;    // sound bytes written to the buffer
  // The frame announces a chunk of the track that cannot be found, or one that does not decode
  // to the sound it declares (its size, its flags or its coded bits disagree).
  bool damaged = false;
};

// As VantGetTrackData: bytes is what that call returns.
TrackData DecodeTrackData(VantVideo* video, void* buffer, uint32_t trackBits);

}  // namespace playback
