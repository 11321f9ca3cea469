// Hints in the level: they name the keys bound now, come from the hints file
// the level tool writes, and are drawn in the level they belong to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "display/display_setup.h"
#include "display/frame.h"
#include "level_hints.h"
#include "platform/input/key_codes.h"
#include "settings/controls.h"
#include "tests/play_fixture.h"

using playtest::PlayTest;

namespace {
// Light pixels of the canvas in a band of rows.
int LightPixels(int top, int bottom) {
  int light = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < VirtualWidth; ++x) light += (plat::TestReadPixel(x, y) & 0xff) > 0xc0;
  return light;
}
}  // namespace

TEST_F(PlayTest, HintsNameTheKeysBoundNow) {
  struct Case {
    const char* name;
    int upKey, jumpKey, runKey;   // player 1's Up, Fire2 and Fire1 bindings
    const char* text;
    const char* shown;
  } cases[] = {
      {"defaults", vk::Up, vk::X, vk::Z, "{left} and {right} walk, {jump} jumps", "Left and Right walk, Up or X jumps"},
      {"run", vk::Up, vk::X, vk::Z, "Hold {run} to run", "Hold Z to run"},
      {"run rebound", vk::Up, vk::X, vk::Space, "Hold {run} to run", "Hold Space to run"},
      {"one jump key", 0, vk::X, vk::Z, "{jump} jumps", "X jumps"},
      {"the other jump key", vk::Up, 0, vk::Z, "{jump} jumps", "Up jumps"},
      {"both jump keys the same", vk::X, vk::X, vk::Z, "{jump} jumps", "X jumps"},
      {"nothing bound", 0, 0, 0, "{jump} and {run}", "(unbound) and (unbound)"},
      {"other braces kept", vk::Up, vk::X, vk::Z, "{fly} {run", "{fly} {run"},
  };
  for (const Case& c : cases) {
    KeyBindings[action::Up] = c.upKey;
    KeyBindings[action::Fire2] = c.jumpKey;
    KeyBindings[action::Fire1] = c.runKey;
    EXPECT_EQ(FillKeyNames(c.text), c.shown) << c.name;
  }
}

TEST_F(PlayTest, HintsAreReadFromTheHintsFileAndBadLinesSkipped) {
  const std::string folder = harness::MakeTempFolder();
  std::ofstream(folder + "hints.txt", std::ios::binary)
      << "1 1 7 {left} and {right} walk\r\n"
      << "8 1 3 Tap {jump} again\r\n"
      << "2 16 3 past the last column\r\n"
      << "2 3 14 below the field\r\n"
      << "0 3 3 no level\r\n"
      << "2 3 3\r\n"
      << "words only\r\n";
  ASSERT_TRUE(plat::ChangeDir(folder));
  LoadLevelHints();
  ASSERT_EQ(LevelHints.size(), 2u);
  EXPECT_EQ(LevelHints[0].level, 1);
  EXPECT_EQ(LevelHints[0].col, 1);
  EXPECT_EQ(LevelHints[0].row, 7);
  EXPECT_EQ(LevelHints[0].text, "{left} and {right} walk");
  EXPECT_EQ(LevelHints[1].level, 8);
  EXPECT_EQ(LevelHints[1].text, "Tap {jump} again");
  // No file: no hints, nothing left over.
  std::filesystem::remove(folder + "hints.txt");
  LoadLevelHints();
  EXPECT_TRUE(LevelHints.empty());
}

// A shown frame of play draws its level's hint in the hint's row, and no
// other level's.
TEST_F(PlayTest, AShownFrameDrawsTheHintsOfItsLevelOnly) {
  const playtest::Map level = {"", "", "", "", "", "", "", "", "", "", "", "", ".S.......E", "================"};
  Play({level, level});
  const int fieldY = VirtualHeight / 2 - 448;
  const int top = fieldY + 64 * 9, bottom = top + 63;   // row 9, on the canvas
  ASSERT_GT(top, 0);
  ASSERT_LT(bottom, VirtualHeight);
  LevelHints = {LevelHint{2, 5, 9, "{jump} jumps, and jumps"}};
  PauseState = 1;
  PlayShownFrame();
  const int without = LightPixels(top, bottom);
  LevelHints.push_back(LevelHint{1, 5, 9, "{jump} jumps, and jumps"});
  PlayShownFrame();
  EXPECT_GT(LightPixels(top, bottom), without + 50);
  EXPECT_EQ(GameState, 0);
}

// The shipped levels teach the keys where they are first needed: walking and
// jumping on level 1, running on level 2, the higher jump on level 8. Levels
// 3 and 4 end on a ledge two rows up across a gap, which a walking jump
// reaches by a few frames' luck and a running one every time: they say so.
TEST_F(PlayTest, TheShippedLevelsTeachTheKeysWhereTheyAreFirstNeeded) {
  ASSERT_TRUE(plat::ChangeDir(harness::RuntimeFolder() + "Files/" + GameFolder()));
  LoadLevelHints();
  auto taught = [](int level, const std::string& word) {
    for (const LevelHint& hint : LevelHints)
      if (hint.level == level && hint.text.find("{" + word + "}") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(taught(1, "left"));
  EXPECT_TRUE(taught(1, "right"));
  EXPECT_TRUE(taught(1, "jump"));
  EXPECT_TRUE(taught(2, "run"));
  EXPECT_TRUE(taught(3, "run"));
  EXPECT_TRUE(taught(4, "run"));
  EXPECT_TRUE(taught(8, "jump"));
}
