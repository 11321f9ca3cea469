#include "display/clip_palette.h"

#include <cmath>

namespace {
constexpr int kReds = 6, kGreens = 7, kBlues = 6;

// The 4 x 4 Bayer matrix: thresholds spread evenly over a block.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

struct Palette {
  uint8_t rgb[768] = {};
  // A channel's part of the index, by threshold and value.
  uint8_t red[16][256], green[16][256], blue[16][256];
  Palette() {
    for (int r = 0; r < kReds; ++r)
      for (int g = 0; g < kGreens; ++g)
        for (int b = 0; b < kBlues; ++b) {
          const int i = (r * kGreens + g) * kBlues + b;
          rgb[3 * i] = Step(r, kReds);
          rgb[3 * i + 1] = Step(g, kGreens);
          rgb[3 * i + 2] = Step(b, kBlues);
        }
    for (int t = 0; t < 16; ++t)
      for (int v = 0; v < 256; ++v) {
        red[t][v] = static_cast<uint8_t>(Level(v, kReds, t) * kGreens * kBlues);
        green[t][v] = static_cast<uint8_t>(Level(v, kGreens, t) * kBlues);
        blue[t][v] = static_cast<uint8_t>(Level(v, kBlues, t));
      }
  }
  static uint8_t Step(int level, int levels) {
    return static_cast<uint8_t>((level * 255 + (levels - 1) / 2) / (levels - 1));
  }
  // The value's place between its two steps decides how many of the 16
  // thresholds take the upper one, so a block's mean is the value; a
  // palette colour (within its rounding) is its own step at every threshold.
  static int Level(int v, int levels, int t) {
    const double place = v * (levels - 1) / 255.0;
    const int level = static_cast<int>(std::floor(place + (t + 0.5) / 16.0));
    return level < levels - 1 ? level : levels - 1;
  }
};

const Palette& ThePalette() {
  static const Palette palette;
  return palette;
}
}  // namespace

const uint8_t* ClipPaletteRgb() { return ThePalette().rgb; }

void ToClipPalette(const uint8_t* rgba, int width, int height, uint8_t* indices) {
  const Palette& p = ThePalette();
  for (int y = 0; y < height; ++y) {
    const int* row = kBayer[y & 3];
    for (int x = 0; x < width; ++x, rgba += 4) {
      const int t = row[x & 3];
      *indices++ = static_cast<uint8_t>(p.red[t][rgba[0]] + p.green[t][rgba[1]] + p.blue[t][rgba[2]]);
    }
  }
}
