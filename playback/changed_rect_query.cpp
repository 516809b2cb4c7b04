// VantToBufferRect: the rectangles that the last decoded frame changed, merged by mode.
#include "playback/audio_context.h"
#include "playback/changed_rects.h"
#include "playback/library_state.h"
#include "playback/video_clock.h"
#include "playback/rect_merging.h"
#include "playback/vant.h"

namespace playback {

namespace {

// Rectangle states between decoding and the last query.
enum RectState : uint32_t { kNoRects = 0, kDecoded = 1, kHolding = 2, kLastGiven = 3 };

RectBox BoxOf(const ChangedRect& r) {
  return {r.x, r.y, int64_t{r.x} + r.width, int64_t{r.y} + r.height};
}

RectBox BoxOf(const VantRect& r) {
  return {r.left, r.top, int64_t{r.left} + r.width, int64_t{r.top} + r.height};
}

VantRect RectOf(const RectBox& b) {
  return {static_cast<int32_t>(b.left), static_cast<int32_t>(b.top), static_cast<int32_t>(b.right - b.left),
          static_cast<int32_t>(b.bottom - b.top)};
}

bool IsHeightScaled(const VantVideo* video) {
  return (video->keptFlags & (VANT_OPEN_INTERLACED | VANT_OPEN_DOUBLED)) != 0;
}

// Blitting starts with the first query after a decode, which ends the decompressing time.
void StartBlitTime(VantVideo* video) {
  if (video->blitStartTime != 0) return;
  video->blitStartTime = ClockOf(video).Now();
  if (video->decompressStartTime != 0) {
    video->decompressMs += static_cast<uint32_t>(video->blitStartTime - video->decompressStartTime);
    video->decompressStartTime = 0;
  }
}

}  // namespace

}  // namespace playback

int32_t VantToBufferRect(VantVideo* video, int32_t mode) {
  if (video == nullptr) return 0;
  playback::RunSoundService(video);
  if (video->rectState == playback::kNoRects || mode == VANT_RECT_NONE) return 0;
  if (video->rectState == playback::kLastGiven) {
    video->rectState = playback::kNoRects;
    if (mode != VANT_RECT_BOUNDING_END) return 0;
    video->lastRect = VantRect{};
    return 1;
  }
  playback::StartBlitTime(video);
  if (video->destination == nullptr) {  // released since the decode
    video->rectState = playback::kNoRects;
    return 0;
  }

  DestinationDescriptor& destination = *video->destination;
  if (video->rectState == playback::kDecoded) {
    playback::ChangedRect first;
    if (!NextChangedRect(destination, first)) {
      video->rectState = playback::kNoRects;
      if (!video->paletteChanged) return 0;
      video->lastRect = VantRect{};  // nothing drawn, but the colours changed: show it all
      return 1;
    }
    video->changedRect = playback::RectOf(playback::BoxOf(first));
    video->rectState = playback::kHolding;
  }

  playback::RectBox box = playback::BoxOf(video->changedRect);
  playback::RectBox held;
  const playback::NextRect next = [&destination](playback::RectBox& out) {
    playback::ChangedRect r;
    if (!NextChangedRect(destination, r)) return false;
    out = playback::BoxOf(r);
    return true;
  };
  const bool mergeAll = mode == VANT_RECT_BOUNDING || mode == VANT_RECT_BOUNDING_END;
  if (MergeChangedRects(mergeAll, box, held, next)) {
    video->changedRect = playback::RectOf(held);
  } else {
    video->rectState = playback::kLastGiven;
  }

  if (playback::IsHeightScaled(video)) {
    box.top *= 2;
    box.bottom *= 2;
  }
  video->lastRect = {static_cast<int32_t>(box.left + video->destinationLeft),
                     static_cast<int32_t>(box.top + video->destinationTop),
                     static_cast<int32_t>(box.right - box.left), static_cast<int32_t>(box.bottom - box.top)};
  return 1;
}
