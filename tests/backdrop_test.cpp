// The backdrop's bands drawn in one call look exactly as when each band is
// its own rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

class Backdrop : public harness::HeadlessDisplay {
 protected:
  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(plat::TestReadPixel(x, y));
    return pixels;
  }
};

TEST_F(Backdrop, OneDrawCallWithTheBandsPixels) {
  // At its target the colour no longer eases, so both frames use the same.
  const float tint[3] = {0.9f, 0.5f, 1.7f};   // blue above 1: clamped at 255 in the lower bands
  for (int i = 0; i < 3; ++i) BackdropColour[i] = BackdropTarget[i] = tint[i];
  BeginFrame(1);
  DrawBackdrop();
  EXPECT_EQ(plat::DrawCallsThisFrame(), 1);
  plat::PresentFrame();
  const std::vector<uint32_t> together = Frame();

  BeginFrame(1);
  ResetDrawState();
  SetDrawRotation(-45);
  int brightness = 25;
  for (int i = 0; i <= 480; i += 10) {
    ++brightness;
    SetDrawColour(brightness * tint[0], brightness * tint[1], brightness * tint[2]);
    plat::DrawRect(-100, 3.0f * i, 640 + 1800, 30);
  }
  ResetDrawState();
  plat::PresentFrame();
  const std::vector<uint32_t> oneByOne = Frame();
  int differing = 0;
  for (size_t i = 0; i < together.size(); ++i) differing += together[i] != oneByOne[i];
  EXPECT_EQ(differing, 0);
  EXPECT_NE(together[0], together[640 * 479 + 639]) << "bands of different brightness";
}

}  // namespace
