// The drawing layer's state rules, on a headless display.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "app/program.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/testing/testing.h"
#include "settings/settings.h"
#include "tests/harness.h"

namespace {

// Each test gets the harness's headless display, and WhiteImage gives it a fully opaque sprite
// whose drawn pixels read back non-zero.
class DrawHelpers : public harness::HeadlessDisplay {
 protected:
  // A 16 x 16 opaque white image, handled at its centre as the framework loads them.
  int WhiteImage() {
    plat::SetAutoMidHandle(true);
    // Four bytes a pixel, every channel 255, so the image is white and fully opaque.
    std::vector<uint8_t> rgba(16 * 16 * 4, 255);
    return plat::CreateImage(16, 16, rgba.data(), false);
  }
};

TEST_F(DrawHelpers, ColourIsClampedAndTruncatedAndAlphaIsOptional) {
  struct Case {
    float r, g, b;
    std::optional<float> a;
    int wantR, wantG, wantB;
    float wantAlpha;
  };
  const Case cases[] = {
      {300, -5, 127.9f, std::nullopt, 255, 0, 127, 0.25f},  // no alpha: the fade in progress stays
      {0, 0, 0, 2.0f, 0, 0, 0, 1.0f},
      {10.99f, 254.5f, 1, -0.5f, 10, 254, 1, 0.0f},
      {NAN, 12, 13, NAN, 0, 12, 13, 0.0f},        // not a number: the lower bound
      {20, 30, 40, 0.6f, 20, 30, 40, 0.6f},
  };
  for (const Case& c : cases) {
    // Alpha is reset to 0.25 before every case, so the case without alpha can show that the
    // earlier value is left untouched.
    plat::SetAlpha(0.25f);
    // Components are clamped to 0..255 and then truncated, so 300 gives 255, -5 gives 0 and 127.9
    // gives 127; alpha is clamped to 0..1, and NaN takes the lower bound in both.
    SetDrawColour(c.r, c.g, c.b, c.a);
    int r, g, b;
    plat::GetColor(r, g, b);
    EXPECT_EQ(r, c.wantR);
    EXPECT_EQ(g, c.wantG);
    EXPECT_EQ(b, c.wantB);
    // The inputs are streamed so that a failure names its case.
    EXPECT_FLOAT_EQ(plat::GetAlpha(), c.wantAlpha) << c.r << "," << c.g << "," << c.b;
  }
}

TEST_F(DrawHelpers, ScaleDefaultsItsYAndBlendKindsOutsideTheRangeChangeNothing) {
  // With one argument both axes take it; the next call sets them separately.
  SetDrawScale(3);
  EXPECT_FLOAT_EQ(plat::GetScaleX(), 3);
  EXPECT_FLOAT_EQ(plat::GetScaleY(), 3);
  SetDrawScale(1, 1.5f);
  EXPECT_FLOAT_EQ(plat::GetScaleY(), 1.5f);
  // Kind 0 is solid, 1 alpha, 2 shade and 3 light; 1 comes last so that the alpha blend is the
  // state the out-of-range kinds below must leave alone.
  const int kinds[][2] = {{0, plat::BlendSolid}, {2, plat::BlendShade}, {3, plat::BlendLight}, {1, plat::BlendAlpha}};
  for (const auto& k : kinds) {
    SetBlendKind(k[0]);
    EXPECT_EQ(plat::GetBlend(), k[1]);
  }
  // 4 and -1 lie just outside 0..3 and must leave the blend as it was.
  SetBlendKind(4);
  SetBlendKind(-1);
  EXPECT_EQ(plat::GetBlend(), plat::BlendAlpha);
  ResetDrawState();
  EXPECT_FLOAT_EQ(plat::GetRotation(), 0);
  EXPECT_FLOAT_EQ(plat::GetScaleX(), 1);
}

TEST_F(DrawHelpers, SelectFontFallsBackToSetOneAndSizeZero) {
  const std::string face = harness::RuntimeFolder() + "Files/Common/SVBasicManual.ttf";
  // Only entries 0, 1, 8, 10 and 28 get a font, each its own handle at size 10 plus the entry.
  for (int entry : {0, 1, 8, 10, 28}) SizedFonts[entry] = plat::LoadFont(face, 10 + entry);
  ASSERT_NE(SizedFonts[0], 0) << "the font file is part of the build";
  struct Case {
    int set, size, entry;
  };
  // The entry is 10 for each set past set 1, plus the size; sets 1 to 3 and sizes 0 to 8 are kept,
  // any other set becomes 1 and any other size 0, so (3, 9) gives entry 20 and (4, 9) gives entry
  // 0.
  const Case cases[] = {{1, 0, 0}, {1, 1, 1}, {1, 8, 8}, {4, 9, 0}, {0, -1, 0}, {2, 0, 10}, {3, 8, 28}, {3, 9, 20}};
  for (const Case& c : cases) {
    SelectFont(c.set, c.size);
    EXPECT_EQ(plat::GetFont(), SizedFonts[c.entry]) << c.set << "," << c.size;
  }
}

TEST_F(DrawHelpers, AlignedTextCornerUsesIntegerHalves) {
  struct Case {
    int w, h, horizontal, vertical, x, y;
  };
  // Horizontal 1 subtracts half the width and 2 the whole width, and vertical does the same with
  // the height; the halves use integer division, so 31 / 2 = 15 gives x 85 and 15 / 2 = 7 gives y
  // 43, while 0 and values outside 0..2 leave the corner alone.
  const Case cases[] = {
      {31, 15, 1, 1, 85, 43}, {31, 15, 0, 0, 100, 50}, {31, 15, 2, 2, 69, 35},
      {31, 15, 3, -1, 100, 50}, {30, 14, 1, 2, 85, 36},
  };
  for (const Case& c : cases) {
    int x = 100, y = 50;
    AlignTextCorner(x, y, c.w, c.h, c.horizontal, c.vertical);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(DrawHelpers, CentredTextLandsWhereTheCornerSays) {
  // The built-in font: 8 pixels a character, 12 high; "MMMM" is 32 x 12, so
  // centred on (100, 50) its corner is (84, 44).
  plat::ClearScreen();
  plat::SetFont(0);
  SetDrawColour(255, 255, 255, 1);
  DrawTextAligned(100, 50, "MMMM", 1, 1);
  plat::PresentFrame();
  // 1000 lies past the scanned window, so if no ink is found the upper-bound checks fail.
  int inkLeft = 1000, inkTop = 1000;
  // The window from 60 to 139 across and 30 to 69 down surrounds the expected 32 x 12 box at (84,
  // 44) with room on every side.
  for (int y = 30; y < 70; ++y)
    for (int x = 60; x < 140; ++x)
      if (plat::TestReadPixel(x, y) != 0) {
        inkLeft = std::min(inkLeft, x);
        inkTop = std::min(inkTop, y);
      }
  EXPECT_GE(inkLeft, 84);
  EXPECT_LE(inkLeft, 86);  // M's first column of ink may sit inside its cell
  EXPECT_GE(inkTop, 44);
  EXPECT_LE(inkTop, 48);
}

TEST_F(DrawHelpers, MouseInRectIsStrict) {
  struct Case {
    int x, y;
    bool inside;
  };
  // Both edges are excluded, so for the rectangle from 10 to 30 only 11 to 29 count as inside, on
  // either axis.
  const Case cases[] = {{10, 15, false}, {30, 15, false}, {11, 11, true}, {29, 29, true},
                        {15, 10, false}, {15, 30, false}, {20, 20, true}};
  for (const Case& c : cases) {
    MouseX = c.x;
    MouseY = c.y;
    EXPECT_EQ(MouseInRect(10, 10, 20, 20), c.inside) << c.x << "," << c.y;
  }
}

TEST_F(DrawHelpers, BudgetsDropDrawsOverTheLimitAndCountSeparately) {
  const int image = WhiteImage();
  // Category 1 allows 1000 draws a frame, and category 2, which the glow uses, allows 3.
  DrawLimits[1] = 1000;
  DrawLimits[2] = 3;
  // BeginFrame clears the counts, as the end of this test checks, so the counting starts at zero.
  BeginFrame(1);
  // This is one draw more than the limit, and the count stops at 1000.
  for (int i = 0; i < 1001; ++i) DrawBudgetedImage(image, 0, 0, 0, 1);
  EXPECT_EQ(DrawCounts[1], 1000);
  // The platform's draw calls are noted here to show that a spent budget costs none.
  const int drawnBefore = plat::DrawCallsThisFrame();
  DrawBudgetedImage(image, 0, 0, 0, 1);
  EXPECT_EQ(plat::DrawCallsThisFrame(), drawnBefore) << "a spent budget draws nothing";
  // Category 1 is spent, but the glow still has room: only the glow draws.
  DrawGlowImage(image, 0, 0, 0, 0, 1.1f, 0);
  EXPECT_EQ(DrawCounts[1], 1000);
  EXPECT_EQ(DrawCounts[2], 1);
  EXPECT_EQ(plat::DrawCallsThisFrame(), drawnBefore + 1);
  BeginFrame(1);
  EXPECT_EQ(DrawCounts[1], 0);
  EXPECT_EQ(DrawCounts[2], 0);
}

TEST_F(DrawHelpers, SlowSystemModeSkipsEveryDropppedFrame) {
  const int image = WhiteImage();
  struct Case {
    int slow, toggle;
    bool draws;
  };
  // Only mode 0, or mode 1 with the toggle at 0, draws; modes 2 and -1 draw nothing even with the
  // toggle at 0.
  const Case cases[] = {{0, 0, true}, {0, 1, true}, {1, 0, true}, {1, 1, false}, {2, 0, false}, {-1, 0, false}};
  for (const Case& c : cases) {
    Settings.SlowSystem = c.slow;
    FrameToggle = c.toggle;
    // The counts start from zero for each case.
    BeginFrame(1);
    DrawBudgetedImage(image, 0, 0, 0, 1);
    DrawGlowImage(image, 0, 0, 0, 0, 1.1f, 1);
    // Category 1 holds 2, the budgeted image and the glow's own image, while the glow itself
    // counts in category 2.
    EXPECT_EQ(DrawCounts[1], c.draws ? 2 : 0) << c.slow << "," << c.toggle;
    EXPECT_EQ(DrawCounts[2], c.draws ? 1 : 0);
  }
}

TEST_F(DrawHelpers, GlowRestoresTheDrawStateAndSharesTheCentre) {
  const int image = WhiteImage();
  // Scale, alpha and blend are set to values that differ from the defaults, so the checks after
  // the glow show that they were put back.
  SetDrawScale(2);
  SetDrawColour(255, 255, 255, 0.5f);
  SetBlendKind(1);
  plat::ClearScreen();
  BeginFrame(1);
  DrawGlowImage(image, 100, 100, 0, 0, 1.5f, 1);
  EXPECT_FLOAT_EQ(plat::GetScaleX(), 2);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.5f);
  EXPECT_EQ(plat::GetBlend(), plat::BlendAlpha);
  plat::PresentFrame();
  // The image covers 100..131; the 1.5x glow about the same centre (116, 116)
  // reaches 8 pixels further on each side.
  EXPECT_NE(plat::TestReadPixel(94, 116), 0u);
  EXPECT_EQ(plat::TestReadPixel(90, 116), 0u);
  EXPECT_NE(plat::TestReadPixel(137, 116), 0u);
  EXPECT_EQ(plat::TestReadPixel(142, 116), 0u);
}

TEST_F(DrawHelpers, BackdropEasesExactlyOntoItsTarget) {
  BackdropTarget[0] = 0;
  BackdropTarget[1] = 1;
  BackdropTarget[2] = 0.2f;
  // The colour must land exactly on the target on the 83rd call from where the fixture starts it,
  // not on the 82nd; the checks below compare for equality, with no tolerance.
  for (int call = 1; call <= 83; ++call) {
    DrawBackdrop();
    if (call == 82) {
      EXPECT_NE(BackdropColour[0], 0.0f) << "not there one call early";
    }
  }
  EXPECT_EQ(BackdropColour[0], 0.0f);
  EXPECT_EQ(BackdropColour[1], 1.0f);
  EXPECT_EQ(BackdropColour[2], 0.2f);
  // A target equal to the colour leaves it exactly where it is.
  DrawBackdrop();
  EXPECT_EQ(BackdropColour[1], 1.0f);
}

TEST_F(DrawHelpers, BackdropBandsGrowBrighterDownTheScreen) {
  VirtualWidth = 1280;
  VirtualHeight = 960;
  // The platform's virtual resolution is set as well as the program's own width and height.
  plat::SetVirtualResolution(1280, 960);
  plat::ClearScreen();
  DrawBackdrop();
  plat::PresentFrame();
  // One pixel is taken near the top-left corner and one near the bottom-right.
  const uint32_t top = plat::TestReadPixel(10, 10), bottom = plat::TestReadPixel(1270, 950);
  // Pixels read as 0xRRGGBB, so a shift by 16 gives red and (>> 8) & 0xFF gives green.
  EXPECT_GT(top >> 16, 0u) << "the start colour is red";
  EXPECT_GT(bottom >> 16, top >> 16);
  EXPECT_EQ((bottom >> 8) & 0xFF, 0u) << "no green in the start colour";
}

}  // namespace
