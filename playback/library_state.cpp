#include "playback/library_state.h"

#include "playback/sound_track.h"
#include "playback/vant.h"

namespace playback {

namespace {
int32_t g_frameRate = 0;
uint32_t g_simulatedReadRate = 0;
}  // namespace

int32_t ProcessFrameRate() { return g_frameRate; }
uint32_t ProcessSimulatedReadRate() { return g_simulatedReadRate; }

}  // namespace playback

int32_t VantFrameRate(int32_t rate) {
  playback::g_frameRate = rate > 0 ? -(100000 / rate) : rate;
  return playback::g_frameRate;
}

uint32_t VantSimulate(uint32_t bytesPerSecond) {
  playback::g_simulatedReadRate = bytesPerSecond;
  return playback::g_simulatedReadRate;
}
