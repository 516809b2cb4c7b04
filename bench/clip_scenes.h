#pragma once
// Content of the kinds that are drawn rather than photographed or filmed: flat cartoon shapes,
// a desktop with windows, scrolling text and a pointer, and film or sensor grain laid over a
// picture. Fixed pseudo-random numbers make the same picture from the same seed every time.
#include <cstdint>

#include "bench/clip_colours.h"

namespace speedbench {

// Flat-coloured circles and rectangles moving over a flat background, frame f of the scene.
void DrawFlatShapes(RgbPicture& picture, uint32_t frame, uint32_t seed);

// A desktop: a wallpaper, windows with title bars, a text window whose lines scroll while a
// line is typed at its foot, and a pointer that wanders; frame f of the recording.
void DrawScreen(RgbPicture& picture, uint32_t frame, uint32_t seed);

// Adds grain of up to +-amplitude to every colour byte, new for each frame; `colored` gives
// each byte its own grain (sensor noise), else one value a pixel (film grain).
void AddGrain(RgbPicture& picture, uint32_t frame, uint32_t seed, int amplitude, bool colored);

// `out` takes the window of `world` at (x, y) in fractions of a pixel, bilinearly: a camera
// held by hand over a still scene. The window must lie inside the world.
void SampleWindow(const RgbPicture& world, double x, double y, RgbPicture& out);

}  // namespace speedbench
