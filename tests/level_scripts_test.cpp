// The stored level set is playable: each level's input script, played
// through the game's own headless frame on the built level file, takes the
// exit with no death, and all of them in a row complete the game.
#include <gtest/gtest.h>

#include "display/display_setup.h"
#include "util/game_identity.h"
#include "game.h"
#include "game_state.h"
#include "play_step.h"
#include "platform/platform.h"
#include "tests/harness.h"
#include "tests/level_scripts.h"

namespace {

class LevelScripts : public harness::HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    plat::SetAutoMidHandle(true);
    const std::string folder = harness::RuntimeFolder() + "Files/" + GameFolder();
    GameSprites = plat::LoadAnimImage(folder + "gfx.png", 16, 16, 0, 400, true, false);
    LevelImages = plat::LoadAnimImage(folder + "levs.png", 16, 16, 0, 400, true, false);
    ASSERT_NE(GameSprites, 0);
    ASSERT_NE(LevelImages, 0);
    maps = levelset::MapPaths();
    ASSERT_GE(maps.size(), 24u);
  }
  std::vector<HeldActions> Script(size_t level) {
    std::vector<HeldActions> frames;
    std::string error;
    EXPECT_TRUE(levelset::ReadScript(levelset::ScriptPathOf(maps[level]), frames, error)) << error;
    return frames;
  }
  // Plays one script from the current state; a failure names the frame.
  // The exit must be taken on the script's last frame, not before.
  void PlayLevel(size_t level) {
    const std::vector<HeldActions> frames = Script(level);
    ASSERT_FALSE(frames.empty()) << maps[level];
    const int number = LevelNumber;
    for (size_t f = 0; f < frames.size(); ++f) {
      ASSERT_EQ(LevelNumber, number) << maps[level] << ": left the level early, at frame " << f;
      StepPlay(frames[f]);
      ASSERT_EQ(DeathCount, 0) << maps[level] << ": died at frame " << f + 1 << " at (" << PlayerX << ", "
                               << PlayerY << ")";
    }
    EXPECT_EQ(LevelNumber, number + 1) << maps[level] << ": the script ends before the exit, at (" << PlayerX
                                       << ", " << PlayerY << ")";
  }
  std::vector<std::string> maps;
};

TEST_F(LevelScripts, EachScriptTakesItsLevelsExitWithoutDying) {
  for (size_t level = 0; level < maps.size(); ++level) {
    SCOPED_TRACE(maps[level]);
    StartGameHeadless(int(level) + 1);
    ASSERT_EQ(GameState, 0);
    PlayLevel(level);
  }
}

TEST_F(LevelScripts, AllScriptsInOneGameCompleteIt) {
  StartGameHeadless(1);
  for (size_t level = 0; level < maps.size(); ++level) {
    ASSERT_EQ(GameState, 0) << "the game ended before " << maps[level];
    PlayLevel(level);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(GameState, 993);
  EXPECT_EQ(DeathCount, 0);
  EXPECT_EQ(Lives, 20);
}

// A newcomer climbs the first seven levels with ordinary jumps: their stored
// inputs never press jump again while still rising (the higher jump comes
// with its own level after them).
TEST_F(LevelScripts, TheFirstSevenLevelsTakeNoRepressJump) {
  for (size_t level = 0; level < 7; ++level) {
    SCOPED_TRACE(maps[level]);
    StartGameHeadless(int(level) + 1);
    const levelset::ScriptRun run = levelset::PlayScript(Script(level));
    EXPECT_FALSE(run.died);
    EXPECT_GT(run.exitFrame, 0);
    EXPECT_GT(run.jumpFrames.size(), 0u);
    EXPECT_EQ(run.represses, 0);
  }
}

}  // namespace
