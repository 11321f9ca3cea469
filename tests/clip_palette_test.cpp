// The clips' palette: every value of every channel comes out, over a 4 x 4
// block of one colour, with the colour's own mean (a dark gradient stays a
// gradient), and the palette's own colours come out solid.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "display/clip_palette.h"

namespace {
// A 4 x 4 block of one colour, put into the palette.
std::vector<uint8_t> Block(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  std::vector<uint8_t> indices(16);
  ToClipPalette(rgba.data(), 4, 4, indices.data());
  return indices;
}

TEST(ClipPalette, EveryValueKeepsItsMeanOverABlock) {
  const uint8_t* rgb = ClipPaletteRgb();
  for (int channel = 0; channel < 3; ++channel)
    for (int v = 0; v < 256; ++v) {
      uint8_t c[3] = {30, 60, 90};   // the other channels somewhere between steps too
      c[channel] = static_cast<uint8_t>(v);
      double sum = 0;
      for (uint8_t index : Block(c[0], c[1], c[2])) {
        ASSERT_LT(index, 252);
        sum += rgb[3 * index + channel];
      }
      EXPECT_NEAR(sum / 16, v, 2.5) << "channel " << channel << " value " << v;
    }
}

TEST(ClipPalette, ThePalettesOwnColoursStaySolid) {
  const uint8_t* rgb = ClipPaletteRgb();
  for (int index = 0; index < 252; ++index)
    for (uint8_t got : Block(rgb[3 * index], rgb[3 * index + 1], rgb[3 * index + 2])) ASSERT_EQ(got, index);
}
}  // namespace
