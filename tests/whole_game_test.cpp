// A whole game through the real program (harness::Run): started from the
// title with Z, played, quit from the pause menu, the name entered, back to
// the title.
#include <gtest/gtest.h>

#include "display/frame.h"
#include "util/game_identity.h"
#include "game.h"
#include "game_state.h"
#include "platform/input/key_codes.h"
#include "scores/scores.h"
#include "tests/harness.h"
#include "tests/play_fixture.h"

TEST(WholeGame, StartedWithZQuitFromThePauseMenuBackToTheTitle) {
  harness::Run run(harness::MakeProgramFolder());
  // One level on a floor, then the completion cell.
  const playtest::Map level = {"", "", "", "", "", "", "", "", "", "", "", "", "...S", std::string(16, '=')};
  std::vector<uint8_t> rgba(320 * 320 * 4, 0);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < static_cast<int>(level[y].size()); ++x) {
      const uint32_t c = playtest::ColourOf(level[y][x]);
      uint8_t* p = &rgba[(y * 320 + x) * 4];
      p[0] = c >> 16 & 255, p[1] = c >> 8 & 255, p[2] = c & 255, p[3] = c >> 24;
    }
  rgba[(0 * 320 + 16) * 4 + 2] = 250;   // cell 1: a blue pixel
  rgba[(0 * 320 + 16) * 4 + 1] = 100;
  rgba[(0 * 320 + 16) * 4 + 3] = 255;
  ASSERT_TRUE(plat::SavePng(run.Files() + GameFolder() + "levs.png", 320, 320, rgba.data(), 1));

  harness::Player player;
  player.holds = {{vk::Z, 10, 14}};
  enum Phase { Title, Playing, Ending } phase = Title;
  int phaseFrame = 0, framesPlayed = 0, playerXMoved = 0;
  harness::GameEnd end;
  harness::SetScript(run.mode, [&](int frame) {
    player.Step(frame);
    switch (phase) {
      case Title:
        if (PauseState == 1) phase = Playing, phaseFrame = frame;
        break;
      case Playing:
        framesPlayed = frame - phaseFrame;
        plat::TestSetKey(vk::Right, framesPlayed >= 5 && framesPlayed < 25);
        if (framesPlayed == 30) playerXMoved = PlayerX - 48;
        if (framesPlayed >= 40) phase = Ending;
        break;
      case Ending:
        end.Step(frame);
        break;
    }
  });
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(end.stage, harness::GameEnd::Leaving) << "the program ended before the game was over and the title back";
  EXPECT_GT(playerXMoved, 10) << "the player walked right";
  EXPECT_EQ(GameState, 99);
  EXPECT_EQ(LevelNumber, 1);
  EXPECT_EQ(PauseState, 0);
  ASSERT_FALSE(LocalScores.empty());
  EXPECT_EQ(LocalScores.front()->Quit, 1) << "the newest record is the game quit from the pause menu";
  EXPECT_EQ(LocalScores.front()->Score, CurrentScore);
}

// Escape held as a level's screen or the completion screen ends: the first
// input read after it finds Escape down, which must not open the pause menu;
// released and pressed again, it does (a level), or the game is recorded
// complete (the completion screen).
TEST(WholeGame, EscapeHeldAsAScreenEndsOpensNoPauseUntilPressedAgain) {
  // Level 1's exit is one step right of the start; a level 2 is a floor.
  const playtest::Map exitLevel = {"", "", "", "", "", "", "", "", "", "", "", "", "S.E", std::string(16, '=')};
  const playtest::Map floor = {"", "", "", "", "", "", "", "", "", "", "", "", "...S", std::string(16, '=')};
  struct Case {
    const char* name;
    std::vector<playtest::Map> levels;
    int gameState;    // as the game ended: 993 completed, 99 quit
    int quit;         // the record's
    int64_t score;    // the record's, or -1 for any
  };
  const Case cases[] = {
      {"the completion screen", {exitLevel}, 993, 0, 20 * 50},
      {"level 2's screen", {exitLevel, floor}, 99, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::Run run(harness::MakeProgramFolder());
    ASSERT_TRUE(playtest::SaveLevelSheet(run.Files() + GameFolder() + "levs.png", c.levels));
    harness::Player player;
    player.holds = {{vk::Z, 10, 14}};
    enum Phase { Title, Playing, Held, Released, Ending } phase = Title;
    int phaseFrame = 0;
    bool pausedWhileHeld = false;
    harness::GameEnd end;
    harness::SetScript(run.mode, [&](int frame) {
      player.Step(frame);
      const int f = frame - phaseFrame;
      auto next = [&](Phase p) { phase = p, phaseFrame = frame; };
      switch (phase) {
        case Title:
          if (PauseState == 1) next(Playing);
          break;
        case Playing:
          plat::TestSetKey(vk::Right, f >= 5);
          // The first input read after the screen finds Escape down.
          if (LevelNumber == 2) {
            plat::TestSetKey(vk::Right, false);
            plat::TestSetKey(vk::Escape, true);
            next(Held);
          }
          break;
        case Held:
          if (PauseState == 2) {
            // A pause that opened: take its Quit, as a player might.
            pausedWhileHeld = true;
            plat::TestSetKey(vk::Escape, false);
            end.Begin(harness::GameEnd::Paused, frame), next(Ending);
          } else if (PauseState == 0 && GameState != 0) {
            // The game is over (a level's screen also runs outside the play loop).
            plat::TestSetKey(vk::Escape, false);
            end.Begin(harness::GameEnd::Naming, frame), next(Ending);
          } else if (f >= 20) {
            plat::TestSetKey(vk::Escape, false);
            next(Released);
          }
          break;
        case Released:
          // Pressed again: the pause opens as usual.
          if (f >= 5) end.Step(frame);
          if (end.stage != harness::GameEnd::Pausing) next(Ending);
          break;
        case Ending:
          end.Step(frame);
          break;
      }
    });
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(end.stage, harness::GameEnd::Leaving) << "the program ended before the game was over and the title back";
    EXPECT_FALSE(pausedWhileHeld) << "the pause opened on the Escape held through the screen";
    EXPECT_EQ(GameState, c.gameState);
    ASSERT_FALSE(LocalScores.empty());
    EXPECT_EQ(LocalScores.front()->Quit, c.quit);
    if (c.score >= 0) {
      EXPECT_EQ(LocalScores.front()->Score, c.score);
    }
  }
}
