// The title's attract mode through the real program: after 30 seconds
// without input a level's demo plays in the real play loop; a key ends it
// at once and does nothing else (Z starts no game, Tab opens no settings),
// the next demo shows another level, and nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "display/frame.h"
#include "game_state.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "screens/settings_panel.h"
#include "stored_runs.h"
#include "tests/harness.h"
#include "util/game_identity.h"

TEST(AttractMode, ADemoAfter30IdleSecondsEndsAtAKeyThatDoesNothingElse) {
  harness::Run run(harness::MakeProgramFolder());
  run.virtualLimitMs = 200 * 1000;
  // A slow machine's frames: the minutes of idling take a third of the frames.
  run.mode.frameCostMs = 48;
  enum Phase { Idle, Demo, After, Quitting } phase = Idle;
  int at = 0, demos = 0, levels[2] = {0, 0};
  uint32_t idleFrom = 0, idleFor[2] = {0, 0};
  bool gameStarted = false, panelOpened = false, wrote = false, endedAtOnce = true;
  const std::string scoreFile = run.Files() + GameFolder() + "nuscores.dat";
  const std::string setupFile = run.Files() + "Setup.ini";
  harness::SetScript(run.mode, [&](int frame) {
    const int f = frame - at;
    auto next = [&](Phase p) { phase = p, at = frame; };
    const int stopKey = demos == 1 ? vk::Z : vk::Tab;
    switch (phase) {
      case Idle:
        if (frame <= 1) idleFrom = plat::Millis();
        if (ActivePlayback.drawOver) {
          idleFor[demos] = plat::Millis() - idleFrom;
          levels[demos++] = LevelNumber;
          next(Demo);
        }
        break;
      case Demo:
        plat::TestSetKey(stopKey, f >= 60 && f < 64);
        // The frame after the key went down is the title's again.
        if (f >= 62 && ActivePlayback.drawOver) endedAtOnce = false;
        if (!ActivePlayback.drawOver) next(After);
        break;
      case After:
        // Still held a moment on the title, then released: idle from there.
        plat::TestSetKey(stopKey, f < 3);
        if (f == 3) idleFrom = plat::Millis();
        gameStarted = gameStarted || PauseState != 0;
        panelOpened = panelOpened || SettingsPanelOpen != 0;
        wrote = wrote || plat::FileExists(scoreFile) || plat::FileExists(setupFile);
        if (f == 120) next(demos == 2 ? Quitting : Idle);
        break;
      case Quitting:
        plat::TestSetKey(vk::Escape, f >= 3 && f < 6);
        break;
    }
  });
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(phase, Quitting);
  EXPECT_EQ(demos, 2);
  for (uint32_t idle : idleFor) {
    EXPECT_GE(idle, 29900u);
    EXPECT_LT(idle, 34000u);
  }
  EXPECT_NE(levels[0], levels[1]) << "each demo shows another level";
  EXPECT_GE(levels[0], 1);
  EXPECT_TRUE(endedAtOnce);
  EXPECT_FALSE(gameStarted) << "the Z that ended the demo also started a game";
  EXPECT_FALSE(panelOpened) << "the Tab that ended the demo also opened the settings";
  EXPECT_FALSE(wrote) << "the demo wrote the score file or Setup.ini";
}

// A player back on the title after a game gets the title and the new record
// to look at: the idle wait starts anew there, not from the key that started
// the game (a game longer than 30 s came back straight into a demo).
TEST(AttractMode, TheTitleAfterAGameWaitsItsOwn30Seconds) {
  harness::Run run(harness::MakeProgramFolder());
  run.virtualLimitMs = 200 * 1000;
  enum Phase { Title, Playing, Back, Quitting } phase = Title;
  int at = 0;
  uint32_t playFrom = 0, backAt = 0, demoAfter = 0;
  harness::Player player;
  player.holds = {{vk::Z, 10, 14}};
  harness::GameEnd end;
  end.stayOnTitle = true;
  harness::SetScript(run.mode, [&](int frame) {
    player.Step(frame);
    const int f = frame - at;
    auto next = [&](Phase p) { phase = p, at = frame; };
    switch (phase) {
      case Title:
        if (PauseState == 1) next(Playing), playFrom = plat::Millis();
        break;
      case Playing:
        // A few seconds on the first level: with the wait counted from the
        // start key, the demo would come that much early.
        if (plat::Millis() - playFrom > 4000) end.Step(frame);
        if (end.stage == harness::GameEnd::Title) backAt = plat::Millis(), next(Back);
        break;
      case Back:
        if (ActivePlayback.drawOver) demoAfter = plat::Millis() - backAt, next(Quitting);
        break;
      case Quitting:
        plat::TestSetKey(vk::Tab, f >= 3 && f < 6);
        plat::TestSetKey(vk::Escape, f >= 60 && f < 64);
        break;
    }
  });
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(phase, Quitting) << "no demo came after the game";
  EXPECT_GE(demoAfter, 29000u) << "the demo began " << demoAfter << " ms after the title came back";
}

// Idle means no key, click or pointer movement, wherever the pointer rests.
// A resting pointer is still reported now and then a window pixel either
// way (a sensitive mouse, a pen, a window system sending it again): at
// 800 x 600 each such pixel is 1.6 canvas pixels, and the title took it for
// someone there, so no demo ever came while the pointer rested inside.
TEST(AttractMode, APointerRestingInsideTheWindowLetsTheDemoCome) {
  harness::Run run(harness::MakeProgramFolder());
  run.virtualLimitMs = 80 * 1000;
  run.mode.frameCostMs = 48;
  enum Phase { Moving, Resting, Demo, Quitting } phase = Moving;
  int at = 0, reported = -1;
  uint32_t restFrom = 0, demoAfter = 0;
  harness::SetScript(run.mode, [&](int frame) {
    const int f = frame - at;
    auto next = [&](Phase p) { phase = p, at = frame; };
    // The window system reports the pointer once a frame.
    const bool report = frame != reported;
    reported = frame;
    switch (phase) {
      case Moving:
        // A real move across the window, then the hand lets go.
        if (report) plat::TestSetPointerInWindow(100 + 10 * f, 300);
        if (f == 20) restFrom = plat::Millis(), next(Resting);
        break;
      case Resting:
        // The same point reported again, and a pixel either way.
        if (report) plat::TestSetPointerInWindow(300 + (f / 7) % 2, 300 - (f / 11) % 2);
        if (ActivePlayback.drawOver) demoAfter = plat::Millis() - restFrom, next(Demo);
        break;
      case Demo:
        plat::TestSetKey(vk::Escape, f >= 10 && f < 14);
        if (f > 14 && !ActivePlayback.drawOver) next(Quitting);
        break;
      case Quitting:
        plat::TestSetKey(vk::Escape, f >= 10 && f < 14);
        break;
    }
  });
  ASSERT_TRUE(run.Start()) << "no demo came while the pointer rested";
  EXPECT_EQ(phase, Quitting);
  EXPECT_GE(demoAfter, 29900u);
  EXPECT_LT(demoAfter, 34000u) << "the demo came " << demoAfter << " ms after the pointer came to rest";
}
