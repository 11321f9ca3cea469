// The frame read back from a real OpenGL window, as the clip keeps it: a
// picture shrunk by the driver, read right after SDL's own whole-frame read
// (the screenshot, the pause menu's backdrop), which leaves the driver's
// row length at the window's width. Needs a display: run by with_xvfb.sh.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/platform.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

// The harness's display, in a real window drawn by the back end under test.
class GlReadback : public harness::HeadlessDisplay, public ::testing::WithParamInterface<int> {
 protected:
  GlReadback() {
    mode.realWindow = true;
    plat::SelectGraphicsDriver(GetParam());
  }
};

// Red above, blue below: rows laid out at the wrong width put the top's
// colour where the bottom's belongs.
TEST_P(GlReadback, ShrunkPictureAfterAWholeFrameReadHasItsOwnRows) {
  const std::string wanted = GetParam() == 0 ? "opengl" : "opengles2";
  ASSERT_EQ(std::string(plat::RendererName()), wanted) << "no GL renderer in this window";
  BeginFrame(1);
  ResetDrawState();
  SetDrawColour(240, 10, 10, 1.0f);
  plat::DrawRect(0, 0, 640, 240);
  SetDrawColour(10, 10, 240, 1.0f);
  plat::DrawRect(0, 240, 640, 240);

  std::vector<uint8_t> whole;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadBackBuffer(whole, w, h));
  ASSERT_EQ(w, 640);

  std::vector<uint8_t> shrunk;
  ASSERT_TRUE(plat::ReadBackBufferSampled(shrunk, 320, 240));
  ASSERT_EQ(shrunk.size(), 320u * 240 * 4);
  const struct {
    int x, y;
    bool red;
  } probes[] = {{10, 10, true}, {300, 100, true}, {10, 140, false}, {160, 180, false}, {310, 235, false}};
  for (const auto& p : probes) {
    const uint8_t* px = &shrunk[(static_cast<size_t>(p.y) * 320 + p.x) * 4];
    EXPECT_EQ(px[0] > 200, p.red) << p.x << "," << p.y << ": " << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
    EXPECT_EQ(px[2] > 200, !p.red) << p.x << "," << p.y;
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, GlReadback, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "OpenGL" : "OpenGLES2"; });

}  // namespace
