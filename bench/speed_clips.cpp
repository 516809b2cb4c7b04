#include "bench/speed_clips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "bench/clip_pictures.h"
#include "bench/clip_scenes.h"

namespace speedbench {
namespace {

// A colour of a hue wheel, fully saturated.
void HueColor(double hue, uint8_t color[3]) {
  for (int c = 0; c < 3; ++c) {
    color[c] = static_cast<uint8_t>(std::lround(127.5 + 127.5 * std::sin(2 * 3.14159265358979 * hue + 2.094 * c)));
  }
}

// The background of the panned noise: one picture wider than a frame by the whole pan, which
// the frames show a window of. In each colour byte: slow ramps, then noise of three scales.
RgbPicture NoiseWorld(const ClipRecipe& r, uint32_t width, uint32_t height, uint32_t frames) {
  RgbPicture world(width + r.pan * frames, height);
  const float coarse = std::max(4.0f, float(r.coarseCell) * float(width) / 640);
  const float medium = std::max(2.0f, float(r.mediumCell) * float(width) / 640);
  for (uint32_t y = 0; y < world.height; ++y) {
    for (uint32_t u = 0; u < world.width; ++u) {
      for (uint32_t c = 0; c < 3; ++c) {
        const uint32_t seed = r.seed * 16 + 4 * c;
        double v = 255 * (0.6 * Triangle(u + 97.0 * c, width * (8.0 + c) / 5) + 0.4 * Triangle(y + u / (3.0 + c), height * (6.0 + c) / 5));
        v += 60 * ValueNoise(float(u), float(y), coarse, seed + 1) + 30 * ValueNoise(float(u), float(y), medium, seed + 2);
        v += static_cast<int>(Hash(u, y, seed + 3) % uint32_t(2 * r.fineAmplitude + 1)) - r.fineAmplitude;
        world.Pixel(u, y)[c] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      }
    }
  }
  return world;
}

// A disc whose texture of coloured squares moves with it.
void DrawTexturedDisc(RgbPicture& picture, int cx, int cy, int radius, uint32_t seed) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = cx + dx, y = cy + dy;
      if (dx * dx + dy * dy > radius * radius || x < 0 || y < 0 || x >= int(picture.width) || y >= int(picture.height)) {
        continue;
      }
      const auto tx = uint32_t(dx + radius), ty = uint32_t(dy + radius);
      HueColor(((tx / 6 + ty / 6) * 37 + Hash(tx, ty, seed) % 5) % 256 / 256.0, picture.Pixel(uint32_t(x), uint32_t(y)));
    }
  }
}

using FrameRenderer = std::function<void(uint32_t frame, RgbPicture& picture)>;

FrameRenderer PannedNoise(const ClipRecipe& r, uint32_t width, uint32_t height, uint32_t frames) {
  auto world = std::make_shared<RgbPicture>(NoiseWorld(r, width, height, frames));
  return [r, world, width, height](uint32_t f, RgbPicture& picture) {
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* from = world->Pixel(r.pan * f, y);
      std::copy(from, from + 3 * size_t{width}, picture.Pixel(0, y));
    }
    const int cx = int(width / 4 + width / 2 * Triangle(f * 11.0 + 17 * r.seed, 256));
    const int cy = int(height / 3 + height / 3 * Triangle(f * 7.0 + 64, 256));
    DrawTexturedDisc(picture, cx, cy, int(height / 6), r.seed);
  };
}

FrameRenderer DitheredPhoto(const ClipRecipe& r, uint32_t width, uint32_t height) {
  auto landscape = std::make_shared<RgbPicture>(MakeLandscape(width, height, r.seed));
  return [r, landscape, width, height](uint32_t f, RgbPicture& picture) {
    picture = *landscape;
    const double w = width, h = height;
    for (uint32_t i = 0; i < 3; ++i) {
      uint8_t color[3];
      HueColor((Hash(i, r.seed, 3) % 1000) / 1000.0, color);
      const double speed = 2.0 + 2.0 * i;  // pixels a frame, about
      const double cx = w * (0.1 + 0.8 * Triangle(f * speed + 150.0 * i, 2 * w));
      const double cy = h * (0.25 + 0.5 * Triangle(f * speed * 0.6 + 90.0 * i, 1.4 * h));
      DrawBall(picture, cx, cy, h * (0.06 + 0.03 * i), color);
    }
    DrawBrickBox(picture, int(w * 0.7) - int(4 * f), int(h * 0.62 + 12 * std::sin(f * 0.2)), int(w / 6), int(h / 8), r.seed);
  };
}

FrameRenderer TextureZoom(const ClipRecipe& r) {
  auto texture = std::make_shared<RgbPicture>(MakeTexture(1024, r.seed));
  return [texture](uint32_t f, RgbPicture& picture) {
    // About a third closer over 60 frames, drifting and turning a little.
    SampleTexture(*texture, 300 + 0.5 * f, 700 - 0.3 * f, 1.6 * std::pow(0.992, f), 0.003 * f, picture);
  };
}

FrameRenderer FlatShapes(const ClipRecipe& r) {
  return [r](uint32_t f, RgbPicture& picture) { DrawFlatShapes(picture, f, r.seed); };
}

FrameRenderer Screen(const ClipRecipe& r) {
  return [r](uint32_t f, RgbPicture& picture) { DrawScreen(picture, f, r.seed); };
}

// Balls and a brick box over a landscape that stays as it is.
FrameRenderer Sprites(const ClipRecipe& r, uint32_t width, uint32_t height) {
  auto landscape = std::make_shared<RgbPicture>(MakeLandscape(width, height, r.seed));
  return [r, landscape, width, height](uint32_t f, RgbPicture& picture) {
    picture = *landscape;
    const double w = width, h = height;
    for (uint32_t i = 0; i < 4; ++i) {
      uint8_t color[3];
      HueColor((Hash(i, r.seed, 3) % 1000) / 1000.0, color);
      const double cx = w * (0.1 + 0.8 * Triangle(f * (3.0 + 2 * i) + 170.0 * i, 2 * w));
      const double cy = h * (0.2 + 0.6 * Triangle(f * (2.0 + i) + 60.0 * i, 1.6 * h));
      DrawBall(picture, cx, cy, h * (0.04 + 0.015 * i), color);
    }
    DrawBrickBox(picture, int(w * 0.1) + int(5 * f), int(h * 0.7), int(w / 8), int(h / 10), r.seed);
  };
}

FrameRenderer StillGrain(const ClipRecipe& r, uint32_t width, uint32_t height) {
  auto landscape = std::make_shared<RgbPicture>(MakeLandscape(width, height, r.seed));
  return [r, landscape](uint32_t f, RgbPicture& picture) {
    picture = *landscape;
    AddGrain(picture, f, r.seed, 10, false);
  };
}

// Six scenes of ten frames: landscapes panned, textures zoomed and turned, in turn.
FrameRenderer SceneCuts(const ClipRecipe& r, uint32_t width, uint32_t height) {
  std::vector<std::shared_ptr<RgbPicture>> scenes;
  for (uint32_t s = 0; s < 6; ++s) {
    scenes.push_back(std::make_shared<RgbPicture>(s % 2 == 0 ? MakeLandscape(width + 64, height, r.seed + s)
                                                             : MakeTexture(512, r.seed + s)));
  }
  return [scenes, width](uint32_t f, RgbPicture& picture) {
    const uint32_t scene = f / 10 % 6, t = f % 10;
    const RgbPicture& from = *scenes[scene];
    if (scene % 2 == 0) {
      for (uint32_t y = 0; y < picture.height; ++y) {
        const uint8_t* row = from.Pixel(2 * t + scene, y);
        std::copy(row, row + 3 * size_t{width}, picture.Pixel(0, y));
      }
    } else {
      SampleTexture(from, 256 + 3.0 * t, 256, 0.9 - 0.01 * t, 0.02 * t * (scene == 3 ? -1 : 1), picture);
    }
  };
}

// A still landscape seen through a shaking camera, with sensor noise.
FrameRenderer HandHeld(const ClipRecipe& r, uint32_t width, uint32_t height) {
  constexpr uint32_t kMargin = 16;
  auto world = std::make_shared<RgbPicture>(MakeLandscape(width + 2 * kMargin, height + 2 * kMargin, r.seed));
  return [r, world](uint32_t f, RgbPicture& picture) {
    // The shake: slow sway plus a tremor, within the margin.
    const double x = kMargin + 6 * std::sin(f * 0.21 + r.seed) + 2.5 * std::sin(f * 1.7), y = kMargin + 4 * std::sin(f * 0.13) + 2 * std::cos(f * 2.3 + r.seed);
    SampleWindow(*world, x, y, picture);
    AddGrain(picture, f, r.seed, 6, true);
  };
}

FrameRenderer Fade(const ClipRecipe& r, uint32_t width, uint32_t height, uint32_t frames) {
  auto landscape = std::make_shared<RgbPicture>(MakeLandscape(width, height, r.seed));
  return [r, landscape, width, height, frames](uint32_t f, RgbPicture& picture) {
    const double light = 1.0 - 0.9 * f / std::max(1u, frames - 1);
    picture = *landscape;
    for (uint8_t& byte : picture.rgb) byte = static_cast<uint8_t>(std::lround(byte * light));
    uint8_t color[3];
    HueColor((Hash(r.seed, 5, 9) % 1000) / 1000.0, color);
    DrawBall(picture, width * (0.15 + 0.7 * f / std::max(1u, frames - 1)), height * (0.5 - 0.25 * std::sin(f * 0.1)),
             height * 0.1, color);
  };
}

}  // namespace

std::vector<ClipRecipe> ClipFamily(uint32_t familySeed) {
  const uint32_t s = familySeed * 1000 + 100;
  using K = ClipKind;
  using P = PaletteKind;
  return {
      {"shapes-cube", K::kFlatShapes, P::kColourCube, s + 1},
      {"screen-adaptive", K::kScreen, P::kAdaptive, s + 2},
      {"sprites-adaptive", K::kSprites, P::kAdaptive, s + 3},
      {"grain-cube", K::kStillGrain, P::kColourCube, s + 4},
      {"cuts-adaptive", K::kSceneCuts, P::kAdaptive, s + 5},
      {"dither-cube", K::kDitheredPhoto, P::kColourCube, s + 6},
      {"zoom-adaptive", K::kTextureZoom, P::kAdaptive, s + 7},
      {"fade-adaptive", K::kFade, P::kAdaptive, s + 8},
      {"handheld-adaptive", K::kHandHeld, P::kAdaptive, s + 9},
      {"noise3-adaptive", K::kPannedNoise, P::kAdaptive, s + 10, 3, 96, 24, 24},
  };
}

Clip MakeClip(const ClipRecipe& recipe, uint32_t width, uint32_t height, uint32_t frames) {
  FrameRenderer render;
  switch (recipe.kind) {
    case ClipKind::kFlatShapes: render = FlatShapes(recipe); break;
    case ClipKind::kScreen: render = Screen(recipe); break;
    case ClipKind::kSprites: render = Sprites(recipe, width, height); break;
    case ClipKind::kStillGrain: render = StillGrain(recipe, width, height); break;
    case ClipKind::kSceneCuts: render = SceneCuts(recipe, width, height); break;
    case ClipKind::kDitheredPhoto: render = DitheredPhoto(recipe, width, height); break;
    case ClipKind::kTextureZoom: render = TextureZoom(recipe); break;
    case ClipKind::kFade: render = Fade(recipe, width, height, frames); break;
    case ClipKind::kHandHeld: render = HandHeld(recipe, width, height); break;
    case ClipKind::kPannedNoise: render = PannedNoise(recipe, width, height, frames); break;
  }
  Clip clip;
  clip.width = width;
  clip.height = height;
  RgbPicture picture(width, height);
  if (recipe.palette == PaletteKind::kColourCube) {
    clip.palette = ColourCubePalette();
  } else {
    // Fitted to the first, the middle and the last frame, as a converter would fit one palette.
    std::vector<RgbPicture> samples(3, picture);
    for (uint32_t i = 0; i < 3; ++i) render(frames > 0 ? i * (frames - 1) / 2 : 0, samples[i]);
    clip.palette = AdaptivePalette({&samples[0], &samples[1], &samples[2]});
  }
  PaletteMatcher matcher(clip.palette);
  // Drawn content, grain and noise are mapped to the nearest colours (grain and noise are their
  // own dither); photographic content is dithered. Sprites are mapped over a background that
  // was dithered once, as a game draws them.
  const bool nearest = recipe.kind == ClipKind::kFlatShapes || recipe.kind == ClipKind::kScreen ||
                       recipe.kind == ClipKind::kStillGrain || recipe.kind == ClipKind::kHandHeld ||
                       recipe.kind == ClipKind::kPannedNoise;
  RgbPicture background;
  std::vector<uint8_t> ditheredBackground;
  if (recipe.kind == ClipKind::kSprites) {
    background = MakeLandscape(width, height, recipe.seed);
    ditheredBackground = Dither(background, matcher);
  }
  for (uint32_t f = 0; f < frames; ++f) {
    render(f, picture);
    if (!ditheredBackground.empty()) {
      std::vector<uint8_t> indexes = ditheredBackground;
      for (size_t i = 0; i < indexes.size(); ++i) {
        const uint8_t* p = &picture.rgb[3 * i];
        if (!std::equal(p, p + 3, &background.rgb[3 * i])) indexes[i] = matcher.Nearest(p[0], p[1], p[2]);
      }
      clip.frames.push_back(std::move(indexes));
    } else {
      clip.frames.push_back(nearest ? MapToNearest(picture, matcher) : Dither(picture, matcher));
    }
  }
  return clip;
}

}  // namespace speedbench
