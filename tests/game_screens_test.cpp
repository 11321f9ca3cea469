// The level screens as drawn, the game's images as loaded, and a game that
// cannot start, on a harness::HeadlessDisplay.
#include <gtest/gtest.h>

#include <filesystem>

#include "util/debug_log.h"
#include "display/draw_helpers.h"
#include "display/notices.h"
#include "game.h"
#include "game_assets.h"
#include "level_decoding.h"
#include "level_start.h"
#include "tests/play_fixture.h"

using playtest::Map;
using playtest::PlayTest;

namespace {
// White text pixels in the band of the screen's third line.
int WhiteInThirdLine() {
  int white = 0;
  // Counts the exactly white pixels in rows 308 to 332 and columns 160 to 479, the band 12 rows
  // either side of y 320.
  for (int y = 240 + 80 - 12; y <= 240 + 80 + 12; ++y)
    for (int x = 160; x < 480; ++x) white += plat::TestReadPixel(x, y) == 0xffffff;
  return white;
}
const Map kLevel = {"", "", "", "", "", "", "", "", "", "", "", "", "S.E", "================"};
}  // namespace

TEST_F(PlayTest, LevelScreensAreShownForTheirTimeWithTheirThirdLineAndPenalty) {
  // At -1 lives the score loses 50, from 20 to -30, while at 0 lives or more it is kept; the case
  // ending in state 993 waits 1500 ms and the others wait 1200.
  struct Case {
    const char* name;
    int level, reason, lives, score;
    bool thirdLine;
    int scoreAfter, waitMs, state;
  } cases[] = {
      {"first level", 1, 0, 20, 0, false, 0, 1200, 0},
      {"after the 21st death", 1, 0, -1, 20, true, -30, 1200, 0},
      {"level 2 with 20 lives", 2, 1, 20, 300, true, 300, 1200, 0},
      {"exactly 0 lives", 2, 1, 0, 300, false, 300, 1200, 0},
      {"completion", 3, 1, 4, 300, true, 300, 1500, 993},
  };
  // Two level cells are made from the same map.
  LevelImages = playtest::MakeLevelImages({kLevel, kLevel});
  for (const Case& c : cases) {
    GameState = 0;
    Lives = c.lives;
    CurrentScore = c.score;
    // Frames and the clock are read around the call, which must present exactly one frame and wait
    // its time, with up to 100 ms over allowed.
    const int frames = plat::TestFramesPresented();
    const uint32_t before = plat::Millis();
    StartLevel(c.level, c.reason);
    const uint32_t took = plat::Millis() - before;
    EXPECT_EQ(plat::TestFramesPresented(), frames + 1) << c.name;
    EXPECT_GE(took, static_cast<uint32_t>(c.waitMs)) << c.name;
    EXPECT_LT(took, static_cast<uint32_t>(c.waitMs + 100)) << c.name;
    // More than 20 white pixels in the band count as a drawn third line.
    EXPECT_EQ(WhiteInThirdLine() > 20, c.thirdLine) << c.name;
    EXPECT_EQ(CurrentScore, c.scoreAfter) << c.name;
    EXPECT_EQ(GameState, c.state) << c.name;
    EXPECT_EQ(PlayerX, 0) << c.name;
  }
  // Outside 1-400 nothing but the tint changes.
  PlayerX = 77;
  CurrentScore = 5;
  Lives = -4;
  const int frames = plat::TestFramesPresented();
  StartLevel(401, 0);
  StartLevel(0, 0);
  EXPECT_EQ(plat::TestFramesPresented(), frames);
  EXPECT_EQ(PlayerX, 77);
  EXPECT_EQ(CurrentScore, 5);
}

TEST_F(PlayTest, GameImagesTooSmallOrMissingAreNotKeptAndSaySoInTheLog) {
  namespace fs = std::filesystem;
  const std::string folder = harness::MakeTempFolder();
  // Only gfx.png is copied; logo.png stays absent and levs.png is written below.
  fs::copy_file(harness::RuntimeFolder() + "Files/" + GameFolder() + "gfx.png", folder + "gfx.png");
  // 20 x 19 cells: 380, not enough.
  std::vector<uint8_t> rgba(320 * 304 * 4, 255);
  ASSERT_TRUE(plat::SavePng(folder + "levs.png", 320, 304, rgba.data(), 1));
  // LoadGameImages reads from the current folder, so the test moves into the temporary one.
  ASSERT_TRUE(plat::ChangeDir(folder));
  OpenDebugLog(folder + "Debug.txt");
  LoadGameImages();
  CloseDebugLog();
  EXPECT_NE(GameSprites, 0);
  EXPECT_EQ(LevelImages, 0);
  EXPECT_EQ(GameLogo, 0);
  // Only levs.png is named here: the missing logo is logged but does not stop play.
  EXPECT_EQ(MissingGameImage(), "levs.png");
  const auto log = harness::ReadLines(folder + "Debug.txt");
  EXPECT_EQ(log, (std::vector<std::string>{
                     "\tlogo.png is missing: the title shows no game logo",
                     "\tlevs.png is missing or holds fewer than 400 cells of 16x16: the game cannot be played"}));

  // With gfx.png gone as well, gfx.png is the image named, ahead of levs.png.
  fs::remove(folder + "gfx.png");
  LoadGameImages();
  EXPECT_EQ(MissingGameImage(), "gfx.png");

  // With an image missing a started game says so and stays on the title.
  NoticeList.clear();
  const int frames = plat::TestFramesPresented();
  PlayGame();
  // No frame is presented, so the game never starts.
  EXPECT_EQ(plat::TestFramesPresented(), frames);
  ASSERT_EQ(NoticeList.size(), 1u);
  EXPECT_NE(NoticeList.front().txt.find("gfx.png"), std::string::npos) << NoticeList.front().txt;
}

// Pixels of a text drawn at (10, 10) in the current font, white on black.
std::vector<uint32_t> InkOf(const std::string& text) {
  plat::ClearScreen();
  // The draw state is reset so that digit and letter are drawn alike in everything but their
  // glyphs.
  ResetDrawState();
  plat::DrawText(text, 10, 10);
  plat::PresentFrame();
  std::vector<uint32_t> ink;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 200; ++x) ink.push_back(plat::TestReadPixel(x, y) & 0xffffff);
  return ink;
}

// "Lives : 10" must not read "Lives : IO": the margins' font draws the digits
// 1 and 0 unlike the letters I and O (the title's face does not).
TEST_F(PlayTest, TheMarginsDrawDigitsUnlikeLetters) {
  const std::string files = harness::RuntimeFolder() + "Files/";
  // Entry 4 is the one SelectFont picks for set 1 at size 4.
  SizedFonts[4] = plat::LoadFont(files + "Common/SVBasicManual.ttf", 40);
  ASSERT_TRUE(plat::ChangeDir(files + GameFolder()));
  LoadGameImages();
  DrawStatusTexts();   // leaves its font selected
  for (const auto& [digit, letter] : {std::pair{"1", "I"}, std::pair{"0", "O"}}) {
    const std::vector<uint32_t> a = InkOf(digit), b = InkOf(letter);
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    // More than 40 of the 200 x 80 captured pixels must differ.
    EXPECT_GT(differing, 40) << digit << " against " << letter;
  }
}

TEST_F(PlayTest, ALevelFileWithoutAlphaCountsEveryColouredPixelAsOpaque) {
  const std::string folder = harness::MakeTempFolder();
  plat::TestPng png;
  png.width = png.height = 320;
  // PNG colour type 2 is RGB with no alpha channel, three samples a pixel.
  png.colourType = 2;
  png.samples.assign(320 * 320 * 3, 0);
  auto put = [&](int x, int y, int r, int g, int b) {
    // Samples are row-major, 320 pixels a row and three samples each.
    uint16_t* p = &png.samples[(y * 320 + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
  };
  put(2, 3, 255, 0, 0);      // cell 0: hazard at (2, 3)
  put(4, 12, 0, 255, 0);     // start at (4, 12)
  // Cell 1 starts at x 16, so (17, 1) is its pixel (1, 1).
  put(16 + 1, 1, 0, 100, 255);   // cell 1: completion
  ASSERT_TRUE(plat::TestWritePng(folder + "levs.png", png));
  LevelImages = plat::LoadAnimImage(folder + "levs.png", 16, 16, 0, 400, true, false);
  ASSERT_NE(LevelImages, 0);
  // Cell 0 returns false, while cell 1, whose only pixel has the completion colour, returns true
  // below.
  EXPECT_FALSE(LoadLevelCell(0));
  // The grid is 16 by 16 and row-major, so (2, 3) is index 50.
  EXPECT_EQ(LevelGrid[3 * 16 + 2], 41);
  // The start pixel (4, 12) at 16 pixels a cell gives 64 and 192.
  EXPECT_EQ(PlayerX, 64);
  EXPECT_EQ(PlayerY, 192);
  int placed = 0;
  for (int i = 0; i < 256; ++i) placed += LevelGrid[i] != 0;
  // The start pixel is not placed in the grid, which leaves the hazard as its only entry.
  EXPECT_EQ(placed, 1) << "black is empty";
  EXPECT_TRUE(LoadLevelCell(1));
}
