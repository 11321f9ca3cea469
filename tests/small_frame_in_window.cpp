// The clip's picture, the frame drawn again small on the CPU, against the
// frame the back end itself drew in a real window: where the window's frame
// is flat, the two must agree, for filled and textured quads, scaled,
// mirrored, turned, blended, added and multiplied. Needs a display: run by
// with_xvfb.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/platform.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

const char* const kRenderers[] = {"opengl", "opengles2", "software"};

class SmallFrame : public harness::HeadlessDisplay, public ::testing::WithParamInterface<int> {
 protected:
  SmallFrame() {
    mode.realWindow = true;
    plat::SelectGraphicsDriver(GetParam());
  }
};

// 64 x 48 in four quarters, each of its own kind: clear, red, blue, and
// white at half alpha; any mirror or turn moves a quarter somewhere else.
int QuarteredSprite() {
  std::vector<uint8_t> rgba(64 * 48 * 4);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * 64 + x) * 4];
      const bool right = x >= 32, low = y >= 24;
      const uint8_t kinds[4][4] = {{0, 0, 0, 0}, {230, 40, 40, 255}, {40, 40, 230, 255}, {255, 255, 255, 128}};
      std::copy(kinds[(low ? 2 : 0) + (right ? 1 : 0)], kinds[(low ? 2 : 0) + (right ? 1 : 0)] + 4, p);
    }
  const int image = plat::CreateImage(64, 48, rgba.data(), false);
  plat::SetImageHandle(image, 0, 0);
  return image;
}

void DrawScene(int sprite) {
  ResetDrawState();
  SetDrawColour(30, 50, 80, 1.0f);
  plat::DrawRect(0, 0, 640, 480);
  SetDrawColour(200, 200, 0, 0.5f);
  plat::DrawRect(20, 20, 200, 150);
  SetDrawColour(0, 160, 80, 1.0f);
  plat::SetRotation(30);
  plat::DrawRect(300, 20, 150, 80);
  plat::SetRotation(0);
  SetDrawColour(255, 255, 255, 1.0f);
  plat::SetScale(2, 2);
  plat::DrawImage(sprite, 40, 200);
  plat::SetScale(-2, 2);   // mirrored about its left edge
  plat::DrawImage(sprite, 400, 180);
  plat::SetScale(2, 2);
  plat::SetRotation(40);
  plat::DrawImage(sprite, 500, 250);
  plat::SetRotation(0);
  plat::SetColor(180, 200, 120);   // tinted
  plat::DrawImage(sprite, 250, 330);
  plat::SetColor(255, 255, 255);
  plat::SetBlend(plat::BlendLight);
  plat::SetAlpha(0.6f);
  plat::DrawImage(sprite, 40, 330);
  plat::SetBlend(plat::BlendShade);
  plat::SetAlpha(1.0f);
  plat::DrawImage(sprite, 110, 20);   // over the half-yellow rectangle and the backdrop
  ResetDrawState();
}

int Difference(const uint8_t* a, const uint8_t* b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

TEST_P(SmallFrame, AgreesWithTheWindowWhereverTheWindowIsFlat) {
  ASSERT_EQ(std::string(plat::RendererName()), kRenderers[GetParam()]) << "not that renderer in this window";
  const int sprite = QuarteredSprite();
  ASSERT_GT(sprite, 0);
  BeginFrame(1);
  DrawScene(sprite);

  std::vector<uint8_t> window;
  int ww = 0, wh = 0;
  ASSERT_TRUE(plat::ReadBackBuffer(window, ww, wh));
  constexpr int kW = 320, kH = 240;
  std::vector<uint8_t> small;
  ASSERT_TRUE(plat::SmallCopyOfFrame(small, kW, kH, plat::MarkFrameForCopy()));
  ASSERT_EQ(small.size(), static_cast<size_t>(kW) * kH * 4);

  auto at = [&](int x, int y) { return &window[(static_cast<size_t>(y) * ww + x) * 4]; };
  int flat = 0, differing = 0;
  std::string examples;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int cx = (2 * x + 1) * ww / (2 * kW), cy = (2 * y + 1) * wh / (2 * kH);
      // Flat: the window's pixels 3 around the sample all alike. Edges land
      // a pixel either way and are not compared.
      bool isFlat = true;
      for (int dy = -3; dy <= 3 && isFlat; ++dy)
        for (int dx = -3; dx <= 3 && isFlat; ++dx) {
          const int nx = std::clamp(cx + dx, 0, ww - 1), ny = std::clamp(cy + dy, 0, wh - 1);
          isFlat = Difference(at(nx, ny), at(cx, cy)) <= 3;
        }
      if (!isFlat) continue;
      ++flat;
      const uint8_t* mine = &small[(static_cast<size_t>(y) * kW + x) * 4];
      if (Difference(mine, at(cx, cy)) > 6) {
        if (++differing <= 5)
          examples += " (" + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(mine[0]) + " " +
                      std::to_string(mine[1]) + " " + std::to_string(mine[2]) + " for " + std::to_string(at(cx, cy)[0]) +
                      " " + std::to_string(at(cx, cy)[1]) + " " + std::to_string(at(cx, cy)[2]) + ")";
      }
    }
  EXPECT_GT(flat, kW * kH / 2) << "the scene is mostly flat areas";
  EXPECT_EQ(differing, 0) << "of " << flat << " flat pixels:" << examples;
}

// The picture is the frame as it stood at its mark: what is drawn after it
// (the pointer, the settings panel) stays out, and a mark lasts only until
// the next clear. Noting stops at once and starts again only with a frame
// drawn from its clear: half a frame's quads would make a wrong picture.
TEST_P(SmallFrame, IsTheFrameNotedFromItsClearAsItStoodAtTheMark) {
  std::vector<uint8_t> small;
  auto red = [&](int x, int y) { return small[(static_cast<size_t>(y) * 40 + x) * 4]; };
  BeginFrame(1);
  SetDrawColour(200, 0, 0, 1.0f);
  plat::DrawRect(0, 0, 320, 480);
  const int mark = plat::MarkFrameForCopy();
  plat::DrawRect(320, 0, 320, 480);   // after the mark
  ASSERT_TRUE(plat::SmallCopyOfFrame(small, 40, 30, mark));
  EXPECT_EQ(red(5, 15), 200);
  EXPECT_EQ(red(30, 15), 0) << "drawn after the mark";

  BeginFrame(1);
  EXPECT_FALSE(plat::SmallCopyOfFrame(small, 40, 30, mark)) << "a mark of the frame before";
  plat::NoteFrameDrawing(false);
  EXPECT_FALSE(plat::SmallCopyOfFrame(small, 40, 30, plat::MarkFrameForCopy()));
  plat::NoteFrameDrawing(true);
  plat::DrawRect(0, 0, 640, 480);
  EXPECT_FALSE(plat::SmallCopyOfFrame(small, 40, 30, plat::MarkFrameForCopy())) << "noted since mid-frame";
  BeginFrame(1);
  plat::DrawRect(0, 0, 320, 480);
  ASSERT_TRUE(plat::SmallCopyOfFrame(small, 40, 30, plat::MarkFrameForCopy()));
  EXPECT_EQ(red(5, 15), 200);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, SmallFrame, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(kRenderers[info.param]); });

}  // namespace
