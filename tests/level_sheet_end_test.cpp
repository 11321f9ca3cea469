// Level sheets that end without a completion cell: the game still ends as
// completed, with the exit's bonus counted once; a sheet with no level at
// all is refused. On a harness::HeadlessDisplay with small fixture sheets.
#include <gtest/gtest.h>

#include <filesystem>

#include "display/notices.h"
#include "game.h"
#include "game_assets.h"
#include "util/debug_log.h"
#include "tests/play_fixture.h"

using playtest::Map;
using playtest::PlayTest;

namespace {
const std::string kFloor(16, '=');
// Walking right from the start takes the open exit.
const Map kExitLevel = {"", "", "", "", "", "", "", "", "", "", "", "", "S.E", kFloor};
}  // namespace

TEST_F(PlayTest, ASheetEndsAsACompletedGameWhereverItsLevelsRunOut) {
  struct Case {
    const char* name;
    std::vector<Map> maps;
    bool completionCell;
    int firstLevel;
  } cases[] = {
      {"a blank cell after the last level", {kExitLevel, Map{}}, true, 1},
      {"a cell with tiles but no start", {kExitLevel, {"", "", "", "", "", "", "", "", "", "", "", "", "..E", kFloor}},
       true, 1},
      {"the end of the sheet after level 400", std::vector<Map>(400, kExitLevel), false, 400},
  };
  for (const Case& c : cases) {
    Play(c.maps, c.completionCell);
    StartGameHeadless(c.firstLevel);
    Lives = 3;
    for (int frame = 0; frame < 600 && GameState == 0; ++frame) Step("R");
    EXPECT_EQ(GameState, 993) << c.name;
    EXPECT_EQ(CurrentScore, 150) << c.name << ": the exit's bonus for 3 lives, once";
    EXPECT_EQ(DeathCount, 0) << c.name;
  }
}

TEST_F(PlayTest, ALevelSheetWithNoLevelIsRefusedWithANotice) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::vector<Map> maps;
  } cases[] = {
      {"the completion cell first", {}},
      {"a blank first cell", {Map{}}},
      {"a first cell with tiles but no start", {{"", "", "", "", "", "", "", "", "", "", "", "", "..E", kFloor}}},
  };
  for (const Case& c : cases) {
    const std::string folder = harness::MakeTempFolder();
    fs::copy_file(harness::RuntimeFolder() + "Files/" + GameFolder() + "gfx.png", folder + "gfx.png");
    fs::copy_file(harness::RuntimeFolder() + "Files/" + GameFolder() + "logo.png", folder + "logo.png");
    ASSERT_TRUE(playtest::SaveLevelSheet(folder + "levs.png", c.maps));
    ASSERT_TRUE(plat::ChangeDir(folder));
    OpenDebugLog(folder + "Debug.txt");
    LoadGameImages();
    CloseDebugLog();
    EXPECT_EQ(LevelImages, 0) << c.name;
    // Else the game below would start, and play on with no end.
    ASSERT_EQ(MissingGameImage(), "levs.png") << c.name;
    EXPECT_EQ(harness::ReadLines(folder + "Debug.txt"),
              std::vector<std::string>{"\tlevs.png holds no level: the game cannot be played"})
        << c.name;

    NoticeList.clear();
    const int frames = plat::TestFramesPresented();
    PlayGame();
    EXPECT_EQ(plat::TestFramesPresented(), frames) << c.name << ": no level screen";
    ASSERT_EQ(NoticeList.size(), 1u) << c.name;
    EXPECT_EQ(NoticeList.front().txt, "Can't start the game: levs.png is missing or damaged") << c.name;
  }
  // The built sheet has its levels.
  ASSERT_TRUE(plat::ChangeDir(harness::RuntimeFolder() + "Files/" + GameFolder()));
  LoadGameImages();
  EXPECT_EQ(MissingGameImage(), "");
}
