// A TrueType font's atlas holds only the glyphs drawn so far, and Latin-1's
// upper half is rasterised only once a text needs it: glyphs new to the atlas
// then draw, and every handle of the face and size, made before or after,
// draws every glyph as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

class FontAtlas : public harness::HeadlessDisplay {
 protected:
  // What the text looks like drawn in white at (20, 20) on black.
  std::vector<uint32_t> Shot(int font, const std::string& text) {
    plat::ClearScreen();
    plat::SetFont(font);
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    plat::DrawText(text, 20, 20);
    plat::PresentFrame();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 240; ++x) pixels.push_back(plat::TestReadPixel(x, y));
    return pixels;
  }
  static size_t Lit(const std::vector<uint32_t>& pixels) {
    size_t lit = 0;
    for (uint32_t p : pixels) lit += p != 0;
    return lit;
  }
  const std::string face = harness::RuntimeFolder() + "Files/Common/SVBasicManual.ttf";
};

TEST_F(FontAtlas, GlyphsDrawOnceNeededAndEveryHandleDrawsAsBefore) {
  const std::string ascii = "Ag{~", upper = "\xE9\xDF\xC6\xFF";   // e acute, sharp s, AE, y diaeresis
  const int first = plat::LoadFont(face, 40), second = plat::LoadFont(face, 40);
  ASSERT_NE(first, 0) << "the font file is part of the build";
  const std::vector<uint32_t> startShot = Shot(first, "A g");
  ASSERT_GT(Lit(startShot), 100u);
  EXPECT_GT(Lit(Shot(first, "{~")), 50u) << "glyphs new to the atlas drew nothing";
  EXPECT_EQ(Shot(first, "A g"), startShot) << "drawn differently once the atlas grew";
  const std::vector<uint32_t> asciiShot = Shot(first, ascii);
  ASSERT_GT(Lit(asciiShot), Lit(startShot));
  plat::SetFont(second);
  const int width = plat::TextWidth(ascii + upper);   // measured now, first drawn after
  EXPECT_GT(width, plat::TextWidth(ascii));

  const std::vector<uint32_t> upperShot = Shot(first, upper);
  EXPECT_GT(Lit(upperShot), 100u) << "the upper half's glyphs drew nothing";
  EXPECT_EQ(Shot(first, ascii), asciiShot) << "ASCII drawn differently once the atlas grew";
  EXPECT_EQ(Shot(second, ascii), asciiShot) << "a handle measured before the atlas grew";
  EXPECT_EQ(Shot(second, upper), upperShot);
  const int third = plat::LoadFont(face, 40);
  EXPECT_EQ(Shot(third, upper), upperShot) << "a handle made after the atlas grew";
  EXPECT_EQ(Shot(third, ascii), asciiShot);
  plat::SetFont(third);
  EXPECT_EQ(plat::TextWidth(ascii + upper), width);
}

// A face's glyphs are rendered only as texts draw them, each once however
// many handles, sizes' atlases or display set-ups draw it again: a title's
// large face draws a dozen of its glyphs, and measuring renders none.
TEST_F(FontAtlas, OnlyTheGlyphsDrawnAreRenderedEachOnce) {
  const int before = plat::TestGlyphsRendered();
  const int first = plat::LoadFont(face, 37), second = plat::LoadFont(face, 37);
  ASSERT_NE(first, 0);
  plat::SetFont(first);
  EXPECT_GT(plat::TextWidth("Width of every glyph"), 0);
  EXPECT_EQ(plat::TestGlyphsRendered(), before) << "measuring rendered glyphs";
  ASSERT_GT(Lit(Shot(first, "A g")), 100u);
  EXPECT_EQ(plat::TestGlyphsRendered(), before + 3) << "'A', ' ' and 'g'";
  Shot(second, "gA  A");
  Shot(first, "A g");
  EXPECT_EQ(plat::TestGlyphsRendered(), before + 3) << "rendered again";
  Shot(second, "Ag\xE9");
  EXPECT_EQ(plat::TestGlyphsRendered(), before + 4) << "e acute";
}

}  // namespace
