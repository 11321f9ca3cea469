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
  enum Phase { Title, Playing, Paused, Ended, Quitting } phase = Title;
  int phaseFrame = 0, framesPlayed = 0, playerXMoved = 0;
  bool enterTapped = false;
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
        plat::TestSetKey(vk::Escape, framesPlayed >= 40);
        if (PauseState == 2) {
          plat::TestSetKey(vk::Escape, false);
          phase = Paused, phaseFrame = frame;
        }
        break;
      case Paused:
        plat::TestSetKey(vk::Down, frame - phaseFrame == 5);
        plat::TestSetKey(vk::Space, frame - phaseFrame == 8);
        if (PauseState == 0) phase = Ended, phaseFrame = frame;
        break;
      case Ended:
        // The name entry takes Return; then title frames again, where
        // Escape ends the program.
        // A tap: down for one input poll only, since the entry then waits
        // for its release without presenting frames.
        plat::TestSetKey(vk::Enter, frame - phaseFrame == 10 && !enterTapped);
        if (frame - phaseFrame == 10) enterTapped = true;
        if (frame - phaseFrame >= 40) {
          plat::TestSetKey(vk::Escape, true);
          phase = Quitting, phaseFrame = frame;
        }
        break;
      case Quitting:
        plat::TestSetKey(vk::Escape, frame - phaseFrame < 3);
        break;
    }
  });
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(phase, Quitting) << "the program ended before the game was over and the title back";
  EXPECT_GT(playerXMoved, 10) << "the player walked right";
  EXPECT_EQ(GameState, 99);
  EXPECT_EQ(LevelNumber, 1);
  EXPECT_EQ(PauseState, 0);
  ASSERT_FALSE(LocalScores.empty());
  EXPECT_EQ(LocalScores.front()->Quit, 1) << "the newest record is the game quit from the pause menu";
  EXPECT_EQ(LocalScores.front()->Score, CurrentScore);
}

TEST(WholeGame, EscapeHeldAsTheCompletionScreenEndsOpensNoPauseAndTheGameIsRecordedComplete) {
  harness::Run run(harness::MakeProgramFolder());
  // One level whose exit is one step right of the start, then the completion cell.
  const playtest::Map level = {"", "", "", "", "", "", "", "", "", "", "", "", "S.E", std::string(16, '=')};
  ASSERT_TRUE(playtest::SaveLevelSheet(run.Files() + GameFolder() + "levs.png", {level}));

  harness::Player player;
  player.holds = {{vk::Z, 10, 14}};
  enum Phase { Title, Playing, Completed, Paused, Ended, Quitting } phase = Title;
  int phaseFrame = 0;
  bool paused = false, enterTapped = false;
  harness::SetScript(run.mode, [&](int frame) {
    player.Step(frame);
    switch (phase) {
      case Title:
        if (PauseState == 1) phase = Playing, phaseFrame = frame;
        break;
      case Playing:
        plat::TestSetKey(vk::Right, frame - phaseFrame >= 5);
        // The first input read after the completion screen finds Escape down.
        if (LevelNumber == 2) {
          plat::TestSetKey(vk::Right, false);
          plat::TestSetKey(vk::Escape, true);
          phase = Completed, phaseFrame = frame;
        }
        break;
      case Completed:
        if (PauseState == 2) {
          // A pause that opened: take its Quit, as a player might.
          paused = true;
          plat::TestSetKey(vk::Escape, false);
          phase = Paused, phaseFrame = frame;
        }
        if (PauseState == 0) plat::TestSetKey(vk::Escape, false), phase = Ended, phaseFrame = frame;
        break;
      case Paused:
        plat::TestSetKey(vk::Down, frame - phaseFrame == 5);
        plat::TestSetKey(vk::Space, frame - phaseFrame == 8);
        if (PauseState == 0) phase = Ended, phaseFrame = frame;
        break;
      case Ended:
        plat::TestSetKey(vk::Enter, frame - phaseFrame == 10 && !enterTapped);
        if (frame - phaseFrame == 10) enterTapped = true;
        if (frame - phaseFrame >= 40) {
          plat::TestSetKey(vk::Escape, true);
          phase = Quitting, phaseFrame = frame;
        }
        break;
      case Quitting:
        plat::TestSetKey(vk::Escape, frame - phaseFrame < 3);
        break;
    }
  });
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(phase, Quitting) << "the program ended before the game was over and the title back";
  EXPECT_FALSE(paused) << "the pause menu opened after the completion screen";
  EXPECT_EQ(GameState, 993);
  ASSERT_FALSE(LocalScores.empty());
  EXPECT_EQ(LocalScores.front()->Quit, 0) << "the newest record is a completed game";
  EXPECT_EQ(LocalScores.front()->Score, 20 * 50);
}

TEST(WholeGame, EscapeHeldAsALevelScreenEndsOpensNoPauseUntilPressedAgain) {
  harness::Run run(harness::MakeProgramFolder());
  // Level 1's exit is one step right of the start; level 2 is a floor.
  const playtest::Map exitLevel = {"", "", "", "", "", "", "", "", "", "", "", "", "S.E", std::string(16, '=')};
  const playtest::Map floor = {"", "", "", "", "", "", "", "", "", "", "", "", "...S", std::string(16, '=')};
  ASSERT_TRUE(playtest::SaveLevelSheet(run.Files() + GameFolder() + "levs.png", {exitLevel, floor}));

  harness::Player player;
  player.holds = {{vk::Z, 10, 14}};
  enum Phase { Title, Playing, Held, Released, Paused, Ended, Quitting } phase = Title;
  int phaseFrame = 0, pausedWhileHeld = 0;
  bool enterTapped = false;
  harness::SetScript(run.mode, [&](int frame) {
    player.Step(frame);
    switch (phase) {
      case Title:
        if (PauseState == 1) phase = Playing, phaseFrame = frame;
        break;
      case Playing:
        plat::TestSetKey(vk::Right, frame - phaseFrame >= 5);
        // The first input read after level 2's screen finds Escape down.
        if (LevelNumber == 2) {
          plat::TestSetKey(vk::Right, false);
          plat::TestSetKey(vk::Escape, true);
          phase = Held, phaseFrame = frame;
        }
        break;
      case Held:
        if (PauseState == 2) {
          pausedWhileHeld += 1;
          plat::TestSetKey(vk::Escape, false);
          phase = Paused, phaseFrame = frame;
        } else if (frame - phaseFrame >= 20) {
          plat::TestSetKey(vk::Escape, false);
          phase = Released, phaseFrame = frame;
        }
        break;
      case Released:
        // Pressed again: the pause opens as usual.
        plat::TestSetKey(vk::Escape, frame - phaseFrame >= 5);
        if (PauseState == 2) plat::TestSetKey(vk::Escape, false), phase = Paused, phaseFrame = frame;
        break;
      case Paused:
        plat::TestSetKey(vk::Down, frame - phaseFrame == 5);
        plat::TestSetKey(vk::Space, frame - phaseFrame == 8);
        if (PauseState == 0) phase = Ended, phaseFrame = frame;
        break;
      case Ended:
        plat::TestSetKey(vk::Enter, frame - phaseFrame == 10 && !enterTapped);
        if (frame - phaseFrame == 10) enterTapped = true;
        if (frame - phaseFrame >= 40) {
          plat::TestSetKey(vk::Escape, true);
          phase = Quitting, phaseFrame = frame;
        }
        break;
      case Quitting:
        plat::TestSetKey(vk::Escape, frame - phaseFrame < 3);
        break;
    }
  });
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(phase, Quitting) << "the program ended before the game was over and the title back";
  EXPECT_EQ(pausedWhileHeld, 0) << "the pause opened on the Escape held through the level screen";
  EXPECT_EQ(GameState, 99) << "quit from the pause opened by the second press";
  EXPECT_EQ(LevelNumber, 2);
}
