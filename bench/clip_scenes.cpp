#include "bench/clip_scenes.h"

#include <algorithm>
#include <cmath>

#include "bench/clip_pictures.h"

namespace speedbench {
namespace {

void FillRect(RgbPicture& picture, int left, int top, int width, int height, const uint8_t color[3]) {
  const int x0 = std::max(left, 0), x1 = std::min(left + width, int(picture.width));
  const int y0 = std::max(top, 0), y1 = std::min(top + height, int(picture.height));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) std::copy(color, color + 3, picture.Pixel(uint32_t(x), uint32_t(y)));
  }
}

void FillDisc(RgbPicture& picture, double cx, double cy, double radius, const uint8_t color[3]) {
  const int y0 = std::max(0, int(cy - radius)), y1 = std::min(int(picture.height) - 1, int(cy + radius));
  const int x0 = std::max(0, int(cx - radius)), x1 = std::min(int(picture.width) - 1, int(cx + radius));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) {
        std::copy(color, color + 3, picture.Pixel(uint32_t(x), uint32_t(y)));
      }
    }
  }
}

void RandomColor(uint32_t a, uint32_t b, uint32_t seed, uint8_t color[3]) {
  const uint32_t h = Hash(a, b, seed);
  color[0] = uint8_t(h), color[1] = uint8_t(h >> 8), color[2] = uint8_t(h >> 16);
}

// A glyph of 5 x 7 pixels for a character: strokes from its code, so that letters differ and
// repeat as a font's do.
bool GlyphPixel(uint32_t character, int x, int y) {
  const uint32_t bits = Hash(character, 0, 77);
  const bool stem = x == 0 && (bits & 1), bar = y == 3 && (bits & 2), top = y == 0 && (bits & 4);
  const bool foot = y == 6 && (bits & 8), right = x == 4 && (bits & 16), dot = (Hash(character, uint32_t(x * 7 + y), 78) & 7) == 0;
  return stem || bar || top || foot || right || dot;
}

// Text in a 6 x 10 cell a character, `count` characters of line `line` from column `from`.
void DrawTextLine(RgbPicture& picture, int left, int top, uint32_t line, uint32_t seed, int count, const uint8_t ink[3],
                  int clipTop, int clipBottom) {
  int column = 0;
  for (uint32_t word = 0; column < count; ++word) {
    const int length = 2 + int(Hash(line, word, seed) % 8);
    for (int c = 0; c < length && column < count; ++c, ++column) {
      const uint32_t character = Hash(line * 64 + word, uint32_t(c), seed + 1) % 40;
      for (int y = 0; y < 7; ++y) {
        const int py = top + 1 + y;
        if (py < clipTop || py >= clipBottom) continue;
        for (int x = 0; x < 5; ++x) {
          const int px = left + 6 * column + x;
          if (GlyphPixel(character, x, y) && px >= 0 && px < int(picture.width) && py >= 0 && py < int(picture.height)) {
            std::copy(ink, ink + 3, picture.Pixel(uint32_t(px), uint32_t(py)));
          }
        }
      }
    }
    ++column;  // the blank between words
  }
}

// A window: a frame, a title bar shaded from one colour to another and a flat inside.
void DrawWindow(RgbPicture& picture, int left, int top, int width, int height, uint32_t seed) {
  const uint8_t frame[3] = {96, 96, 104}, inside[3] = {236, 236, 232};
  FillRect(picture, left, top, width, height, frame);
  FillRect(picture, left + 2, top + 20, width - 4, height - 22, inside);
  uint8_t from[3], to[3];
  RandomColor(seed, 1, 5, from);
  RandomColor(seed, 2, 5, to);
  for (int x = 2; x < width - 2; ++x) {
    const double t = double(x) / width;
    const uint8_t shade[3] = {uint8_t(from[0] + (to[0] - from[0]) * t), uint8_t(from[1] + (to[1] - from[1]) * t),
                              uint8_t(from[2] + (to[2] - from[2]) * t)};
    FillRect(picture, left + x, top + 2, 1, 16, shade);
  }
  const uint8_t white[3] = {250, 250, 250};
  DrawTextLine(picture, left + 8, top + 5, seed, seed + 9, std::max(0, (width - 60) / 12), white, 0, 1 << 20);
}

void DrawPointer(RgbPicture& picture, int left, int top) {
  const uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
  for (int y = 0; y < 16; ++y) {
    const int span = y < 11 ? y : 10 - (y - 11) * 2;
    for (int x = 0; x <= std::max(span, 1); ++x) {
      const bool edge = x == 0 || x == std::max(span, 1) || y == 15;
      FillRect(picture, left + x, top + y, 1, 1, edge ? black : white);
    }
  }
}

}  // namespace

void DrawFlatShapes(RgbPicture& picture, uint32_t frame, uint32_t seed) {
  const double w = picture.width, h = picture.height;
  // Bands of flat colour behind: sky, ground.
  uint8_t sky[3], ground[3];
  RandomColor(seed, 100, 1, sky);
  RandomColor(seed, 101, 1, ground);
  FillRect(picture, 0, 0, int(w), int(h * 0.6), sky);
  FillRect(picture, 0, int(h * 0.6), int(w), int(h) - int(h * 0.6), ground);
  for (uint32_t i = 0; i < 48; ++i) {
    uint8_t color[3];
    RandomColor(seed, i, 2, color);
    const uint32_t r = Hash(i, seed, 3);
    const double size = (0.03 + 0.09 * (r % 100) / 100.0) * h;
    // Each shape moves at its own speed, some standing still, bouncing between the edges.
    const double speedX = (int(r >> 8 & 15) - 7) * 0.8, speedY = (int(r >> 12 & 15) - 7) * 0.4;
    const double x0 = w * (Hash(i, seed, 4) % 1000) / 1000.0, y0 = h * (Hash(i, seed, 5) % 1000) / 1000.0;
    const double x = Triangle(x0 + speedX * frame + 4 * w, 2 * w) * w, y = Triangle(y0 + speedY * frame + 4 * h, 2 * h) * h;
    if (r >> 16 & 1) {
      FillDisc(picture, x, y, size, color);
    } else {
      FillRect(picture, int(x - size), int(y - size * 0.6), int(2 * size), int(1.2 * size), color);
    }
  }
}

void DrawScreen(RgbPicture& picture, uint32_t frame, uint32_t seed) {
  const int w = int(picture.width), h = int(picture.height);
  // The wallpaper: a smooth two-way gradient.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = picture.Pixel(uint32_t(x), uint32_t(y));
      p[0] = uint8_t(30 + 60 * x / w), p[1] = uint8_t(60 + 80 * y / h), p[2] = uint8_t(120 + 100 * (x + y) / (w + h));
    }
  }
  // Still windows behind, the text window in front.
  DrawWindow(picture, w / 20, h / 12, w / 2, h / 2, seed + 1);
  DrawWindow(picture, w / 2, h / 3, w * 9 / 20, h / 2, seed + 2);
  const int left = w / 6, top = h / 5, width = w * 2 / 3, height = h * 2 / 3;
  DrawWindow(picture, left, top, width, height, seed + 3);
  // The text scrolls by a line every four frames; the line at the foot is typed a character a frame.
  const uint8_t ink[3] = {20, 20, 30};
  const int lines = (height - 34) / 10, columns = (width - 12) / 6;
  const uint32_t scrolled = frame / 4;
  const int clipTop = top + 22, clipBottom = top + 22 + 10 * lines;
  for (int l = 0; l < lines - 1; ++l) {
    const uint32_t line = scrolled + uint32_t(l);
    DrawTextLine(picture, left + 6, clipTop + 10 * l, line, seed, int(Hash(line, 0, seed + 4) % uint32_t(columns)), ink,
                 clipTop, clipBottom);
  }
  DrawTextLine(picture, left + 6, clipTop + 10 * (lines - 1), scrolled + uint32_t(lines), seed,
               int((frame % 4) * 6 + 6) % columns, ink, clipTop, clipBottom);
  DrawPointer(picture, int(w * (0.2 + 0.6 * Triangle(frame * 9.0 + seed % 97, 2 * w) )), int(h * (0.3 + 0.4 * Triangle(frame * 5.0, 1.5 * h))));
}

void AddGrain(RgbPicture& picture, uint32_t frame, uint32_t seed, int amplitude, bool colored) {
  const uint32_t spread = uint32_t(2 * amplitude + 1);
  for (uint32_t y = 0; y < picture.height; ++y) {
    for (uint32_t x = 0; x < picture.width; ++x) {
      uint8_t* p = picture.Pixel(x, y);
      const uint32_t h = Hash(x, y * 4096 + frame, seed);
      for (uint32_t c = 0; c < 3; ++c) {
        const int grain = int((colored ? h >> (8 * c) : h) % spread) - amplitude;
        p[c] = uint8_t(std::clamp(p[c] + grain, 0, 255));
      }
    }
  }
}

void SampleWindow(const RgbPicture& world, double x, double y, RgbPicture& out) {
  const double fx = std::floor(x), fy = std::floor(y);
  const double ax = x - fx, ay = y - fy;
  for (uint32_t row = 0; row < out.height; ++row) {
    const uint8_t* top = world.Pixel(uint32_t(fx), uint32_t(fy) + row);
    const uint8_t* bottom = world.Pixel(uint32_t(fx), uint32_t(fy) + row + 1);
    uint8_t* to = out.Pixel(0, row);
    for (uint32_t i = 0; i < 3 * out.width; ++i) {
      const double upper = top[i] * (1 - ax) + top[i + 3] * ax, lower = bottom[i] * (1 - ax) + bottom[i + 3] * ax;
      to[i] = uint8_t(std::lround(upper * (1 - ay) + lower * ay));
    }
  }
}

}  // namespace speedbench
