// The debug overlay's draw-count lines: what the frame just drawn spent of
// each budget, against its limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

class DebugOverlay : public harness::HeadlessDisplay {
 protected:
  // Rows [top, top + 18) of the canvas's left half: one overlay line at scale 1.5.
  std::vector<uint32_t> Line(int top) {
    std::vector<uint32_t> pixels;
    for (int y = top; y < top + 18; ++y)
      for (int x = 0; x < 320; ++x) pixels.push_back(plat::TestReadPixel(x, y));
    return pixels;
  }
  // A frame that draws only these texts where the overlay puts its lines.
  void DrawLinesYourself(const std::vector<std::pair<int, std::string>>& lines) {
    DebugOverlayOn = 0;
    BeginFrame(1);
    ResetDrawState();
    SetDrawScale(1.5f);
    plat::SetFont(FontSlots[2]);
    for (const auto& [y, text] : lines) plat::DrawText(text, 2, static_cast<float>(y));
    EndFrame(0);
  }
};

TEST_F(DebugOverlay, CountLinesShowTheFramesDrawsAgainstTheLimits) {
  const uint8_t white[16 * 4] = {255, 255, 255, 255};
  const int image = plat::CreateImage(2, 2, white, false);
  ASSERT_NE(image, 0);
  DrawLimits[1] = 1000;
  DrawLimits[2] = 500;
  DrawLimits[3] = 250;
  DebugOverlayOn = 1;
  BeginFrame(1);
  // Far right and low, clear of the overlay's lines.
  for (int i = 0; i < 120; ++i) DrawBudgetedImage(image, 600, 400, 0, 1);
  for (int i = 0; i < 7; ++i) DrawGlowImage(image, 600, 420, 0, 0, 1.1f, 0.5f);
  for (int i = 0; i < 3; ++i) DrawBudgetedImage(image, 600, 440, 0, 3);
  EndFrame(0);
  const std::vector<uint32_t> images = Line(80), glow = Line(100), particles = Line(120);

  DrawLinesYourself({{80, "Drawn Images : 127/1000"}, {100, "Drawn Glow : 7/500"}, {120, "Drawn Particles : 3/250"}});
  EXPECT_EQ(images, Line(80)) << "Drawn Images : 127/1000";
  EXPECT_EQ(glow, Line(100)) << "Drawn Glow : 7/500";
  EXPECT_EQ(particles, Line(120)) << "Drawn Particles : 3/250";
  // And the comparison can tell lines apart.
  EXPECT_NE(images, Line(100));
}

}  // namespace
