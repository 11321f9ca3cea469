// Sprites drawn back to back from one image: the platform sets a texture's
// colour, alpha and blend only when they change, and each draw must still
// come out in its own state.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

using TextureState = harness::HeadlessDisplay;

// Channels within one step of each other: alpha mixing may round either way.
::testing::AssertionResult Near(uint32_t got, uint32_t want) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 1)
    {
      std::ostringstream text;
      text << std::hex << "0x" << got << " where 0x" << want << " was due";
      return ::testing::AssertionFailure() << text.str();
    }
  return ::testing::AssertionSuccess();
}

TEST_F(TextureState, EachDrawOfTheSameImageKeepsItsOwnColourAlphaAndBlend) {
  plat::SetAutoMidHandle(false);
  const std::vector<uint8_t> white(16 * 16 * 4, 255);
  const int image = plat::CreateImage(16, 16, white.data(), false);
  ASSERT_NE(image, 0);

  plat::ClearScreen();
  // Grey under the last three draws, so that adding light and mixing by
  // alpha give different pixels. Rectangles leave textures alone.
  plat::SetColor(64, 64, 64);
  plat::DrawRect(300, 0, 216, 16);

  // Each draw changes one thing from the one before it, at its own place.
  struct Draw {
    int x, r, g, b;
    float alpha;
    int blend;
    uint32_t want;
  };
  const Draw draws[] = {
      {0, 255, 0, 0, 1.0f, plat::BlendAlpha, 0xFF0000},
      {100, 0, 0, 255, 1.0f, plat::BlendAlpha, 0x0000FF},    // colour only
      {200, 0, 0, 255, 0.5f, plat::BlendAlpha, 0x000080},    // alpha only
      {300, 0, 0, 255, 0.5f, plat::BlendLight, 0x4040C0},    // blend only: grey plus half blue
      {400, 0, 0, 255, 0.5f, plat::BlendShade, 0x000040},    // grey times blue; shading ignores alpha
      {500, 0, 0, 255, 0.5f, plat::BlendAlpha, 0x2020A0},    // and back: grey mixed half with blue
  };
  for (const Draw& d : draws) {
    plat::SetColor(d.r, d.g, d.b);
    plat::SetAlpha(d.alpha);
    plat::SetBlend(d.blend);
    plat::DrawImage(image, static_cast<float>(d.x), 0);
  }
  plat::PresentFrame();
  for (const Draw& d : draws) EXPECT_TRUE(Near(plat::TestReadPixel(d.x + 8, 8), d.want)) << "draw at x " << d.x;
}

}  // namespace
