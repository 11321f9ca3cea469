// Movement and tile rules, stepped headless through the real frame with the
// built sprite sheet and levels drawn as text maps, on a harness::HeadlessDisplay.
#include <gtest/gtest.h>

#include <limits>

#include "game.h"
#include "tests/play_fixture.h"

using playtest::Map;
using playtest::PlayTest;

namespace {
// A map from its non-empty rows.
Map Rows(std::initializer_list<std::pair<int, std::string>> rows) {
  Map map(16, std::string(16, '.'));
  for (const auto& [row, text] : rows) map[row] = (text + std::string(16, '.')).substr(0, 16);
  return map;
}
const std::string kFloor(16, '=');
// Standing on the floor in row 13, start at column 6 (PlayerX 96, PlayerY 192).
const Map kFlat = Rows({{12, "......S"}, {13, kFloor}});
}  // namespace

TEST_F(PlayTest, AJumpRisesThirtyGamePixelsOverTwelveFrames) {
  Play({kFlat});
  Step("", 5);
  ASSERT_EQ(PlayerY, 192);
  ASSERT_TRUE(Step("J", 1, 2)) << "the jump starts with effect 2";
  std::vector<int> rises;
  for (int i = 0; i < 13; ++i) {
    const int before = PlayerY;
    Step("J");
    rises.push_back(before - PlayerY);
  }
  EXPECT_EQ(rises, (std::vector<int>{4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1, 0}));
  EXPECT_EQ(PlayerY, 192 - 30);
  Step("", 40);
  EXPECT_EQ(PlayerY, 192) << "back on the floor";
}

TEST_F(PlayTest, AJumpMayStartInTheFiveFramesAfterLeavingALedge) {
  for (int late = 1; late <= 7; ++late) {
    Play({kFlat});
    Step("", 5);
    Tile(6, 13) = 0;   // the floor goes: the frame just run was the last one standing
    Step("", late - 1);
    const bool jumped = Step("J", 1, 2);
    EXPECT_EQ(jumped, late <= 5) << late << " frames after the last frame standing";
  }
}

TEST_F(PlayTest, ASecondPressWithinTheWindowJumpsAgainButAHeldJumpDoesNotRepeat) {
  Play({kFlat});
  Step("", 5);
  ASSERT_TRUE(Step("J", 1, 2));
  EXPECT_FALSE(Step("", 1, 2));
  EXPECT_TRUE(Step("J", 1, 2)) << "pressed again while the window lasts";
  int top = PlayerY;
  for (int i = 0; i < 80; ++i) {
    Step("");
    top = std::min(top, PlayerY);
  }
  EXPECT_LT(top, 192 - 30) << "the second jump set off from above the floor";
  Play({kFlat});
  Step("", 5);
  int jumps = 0;
  for (int i = 0; i < 120; ++i) jumps += Step("J", 1, 2) ? 1 : 0;
  EXPECT_EQ(jumps, 1) << "held for two seconds, through the landing";
}

TEST_F(PlayTest, AFallGainsOneGamePixelAFrameEveryThreeFramesUpToSix) {
  // From the top of an empty column the player falls out of the grid.
  Play({Rows({{0, "S"}})});
  std::vector<int> drops;
  while (DeathCount == 0 && drops.size() < 200) {
    const int before = PlayerY;
    Step("");
    drops.push_back(PlayerY - before);
  }
  ASSERT_EQ(DeathCount, 1) << "left the grid";
  // Gravity acts every third frame, after the move: speeds 0 to 5 for three
  // frames each, then 6 for the rest of the fall.
  ASSERT_GT(drops.size(), 30u);
  for (size_t i = 0; i < drops.size(); ++i) {
    const int speed = std::min(static_cast<int>(i) / 3, 6);
    ASSERT_EQ(drops[i], speed) << "frame " << i + 1 << " of the fall";
  }
}

TEST_F(PlayTest, ABlockStopsThePlayerOnlyWhenMovingTowardIt) {
  Play({Rows({{12, "S.......#......."}, {13, kFloor}})});
  Step("R", 200);
  EXPECT_EQ(PlayerX, 104) << "stopped with the block in the next cell";
  Step("RZ", 50);
  EXPECT_EQ(PlayerX, 104) << "running does not push through";
  Step("L", 10);
  EXPECT_LT(PlayerX, 104) << "moving away is free";
  // A ledge at the same height stops nobody.
  Play({Rows({{12, "S.......=......."}, {13, kFloor}})});
  Step("R", 200);
  EXPECT_GT(PlayerX, 128);
}

TEST_F(PlayTest, LandingNeedsAFallAndALowRemainder) {
  // Jumping up through a ledge over the head lands on it from above.
  Play({Rows({{11, "......-"}, {12, "......S"}, {13, kFloor}})});
  Step("", 5);
  Step("J", 1);
  int reached = 0;
  for (int i = 1; i <= 60; ++i) {
    Step("");
    if (PlayerY == 160 && reached == 0) reached = i;
  }
  EXPECT_EQ(reached, 12) << "no landing while moving up: caught at the top of the jump";
  EXPECT_EQ(PlayerY, 160) << "standing on the ledge it passed through";

  // Falling onto a ledge: caught only while less than 9 pixels into the row above it.
  struct Case {
    int y;
    int restsAt;
  } cases[] = {{160 + 8, 160}, {160 + 9, 192}, {160 + 12, 192}};
  for (const Case& c : cases) {
    Play({Rows({{5, "......S"}, {11, "......-"}, {13, kFloor}})});
    PlayerY = c.y;
    SpeedY = 0;
    Step("", 60);
    EXPECT_EQ(PlayerY, c.restsAt) << "falling from y " << c.y;
  }
}

TEST_F(PlayTest, ACrumblingLedgeVanishes35FramesAfterTheTriggerAndThePlayerFalls) {
  Play({Rows({{10, "......S"}, {11, "......~"}, {13, kFloor}})});
  int frame = 0;
  while (!Step("", 1, 6)) ASSERT_LT(++frame, 10) << "no crumble started";
  EXPECT_EQ(Tile(6, 11), 81);
  for (int after = 1; after <= 34; ++after) {
    EXPECT_FALSE(Step("", 1, 6)) << "crumbles once";
    EXPECT_EQ(Tile(6, 11), 81 + after / 7) << after << " frames after the trigger";
    EXPECT_EQ(PlayerY, 160) << "still solid " << after << " frames after";
  }
  Step("");
  EXPECT_EQ(Tile(6, 11), 0) << "gone 35 frames after the trigger";
  Step("", 60);
  EXPECT_EQ(PlayerY, 192) << "fell to the floor";
}

TEST_F(PlayTest, TheExitOpensOnceTheLastPickupIsGoneAndEffect4PlaysTwoFramesLater) {
  Play({Rows({{12, "S..*..E"}, {13, kFloor}}), kFlat});
  int taken = -1;
  std::vector<int> effect4;
  for (int frame = 0; frame < 200 && LevelNumber == 1; ++frame) {
    const int before = CurrentScore;
    Step("R");
    if (Heard(4)) effect4.push_back(frame);
    if (CurrentScore == before + 50) {
      taken = frame;
      EXPECT_TRUE(Heard(3));
      EXPECT_EQ(Tile(3, 12), 0);
      EXPECT_EQ(PickupsNow, 1) << "the exit is still shut in the frame of the pickup";
    }
    if (taken >= 0 && frame == taken + 1) {
      EXPECT_EQ(PickupsNow, 0) << "open the frame after";
    }
  }
  ASSERT_GE(taken, 0);
  EXPECT_EQ(effect4, std::vector<int>{taken + 2});
  EXPECT_EQ(LevelNumber, 2) << "the open exit was taken";

  // Past an exit that is still shut the player walks on.
  Play({Rows({{12, "S.E...*"}, {13, kFloor}}), kFlat});
  Step("R", 120);
  EXPECT_EQ(LevelNumber, 1);
  EXPECT_EQ(CurrentScore, 50);
  Step("L", 120);
  EXPECT_EQ(LevelNumber, 2);
}

TEST_F(PlayTest, ALevelWithoutPickupsHasItsExitOpenAtOnceAndNeverPlaysEffect4) {
  Play({Rows({{12, "S.E"}, {13, kFloor}}), kFlat});
  bool effect4 = Step("", 1, 4);
  EXPECT_EQ(PickupsNow, 0);
  effect4 = Step("R", 60, 4) || effect4;
  EXPECT_FALSE(effect4);
  EXPECT_EQ(LevelNumber, 2);
}

TEST_F(PlayTest, AHazardTileKillsWithEffects5Then8AndTheLevelRestarts) {
  Play({Rows({{12, "S...^"}, {13, kFloor}})});
  int frame = 0;
  while (DeathTimer == 0) {
    Step("R");
    ASSERT_LT(++frame, 200) << "never died";
  }
  EXPECT_EQ(DeathCount, 1);
  std::vector<std::pair<int, int>> heard;   // (frame after the death, effect)
  for (int after = 1; after <= 89; ++after) {
    Step("R");
    for (int e : FrameEffects) heard.push_back({after, e});
    if (after < 89) {
      EXPECT_EQ(Lives, 20);
    }
  }
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 5}, {10, 8}}));
  EXPECT_EQ(DeathCount, 1) << "no second death while dying";
  EXPECT_EQ(Lives, 19);
  EXPECT_EQ(DeathTimer, 0);
  EXPECT_LT(PlayerX, 16) << "back at the start (moving on at the speed kept from before)";
}

TEST_F(PlayTest, ASwingingHazardKillsOnTouchWithEffect8Only) {
  for (char swing : {'1', '2', '3', '4'}) {
    Play({Rows({{12, std::string("S...") + swing + "#"}, {13, kFloor}})});
    bool effect5 = false, effect8 = false;
    for (int frame = 0; frame < 400 && DeathCount == 0; ++frame) Step("R");
    ASSERT_EQ(DeathCount, 1) << "swing " << swing;
    for (int after = 1; after < 20; ++after) {
      effect5 = Step("R", 1, 5) || effect5;
      effect8 = Heard(8) || effect8;
    }
    EXPECT_FALSE(effect5) << "swing " << swing;
    EXPECT_TRUE(effect8) << "swing " << swing;
  }
}

TEST_F(PlayTest, LivesGoBelowZeroAndARestartThenCostsPoints) {
  Play({Rows({{12, "S...^"}, {13, kFloor}})});
  Lives = 0;
  CurrentScore = 30;
  for (int frame = 0; frame < 300 && Lives == 0; ++frame) Step("R");
  EXPECT_EQ(Lives, -1);
  EXPECT_EQ(CurrentScore, 30 - 50) << "no floor for the restart penalty";
}

TEST_F(PlayTest, TheExitTurnsLivesIntoABonusOrAPenaltyThatStopsAtZero) {
  struct Case {
    int lives, score, after;
  } cases[] = {{3, 0, 150}, {1, 0, 50}, {20, 10, 1010}, {0, 40, 40}, {-1, 120, 70}, {-3, 100, 0}};
  for (const Case& c : cases) {
    Play({Rows({{12, "S.E"}, {13, kFloor}}), kFlat});
    Lives = c.lives;
    CurrentScore = c.score;
    for (int frame = 0; frame < 100 && LevelNumber == 1; ++frame) Step("R");
    EXPECT_EQ(LevelNumber, 2);
    EXPECT_EQ(CurrentScore, c.after) << c.lives << " lives, score " << c.score;
  }
}

// Hours of dying run the restart penalty (50 a life below 0, each restart)
// past what a score holds; a long game is started near the limits here. The
// score stops at the limit instead of wrapping to the other sign.
TEST_F(PlayTest, TheScoreStopsAtItsLimitsInsteadOfWrapping) {
  constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
  struct Case {
    const char* name;
    int lives, score;
    int after;
  } restarts[] = {
      {"a restart penalty past the lowest score", -3, kLeast + 100, kLeast},
      {"lives so far below 0 that 50 of each overflow", -50'000'000, -1000, kLeast},
      {"already at the lowest score", -10, kLeast, kLeast},
  };
  for (const Case& c : restarts) {
    Play({Rows({{12, "S...^"}, {13, kFloor}})});
    Lives = c.lives;
    CurrentScore = c.score;
    for (int frame = 0; frame < 300 && Lives == c.lives; ++frame) Step("RZ");
    ASSERT_EQ(Lives, c.lives - 1) << c.name;
    EXPECT_EQ(CurrentScore, c.after) << c.name;
  }
  const Case exits[] = {
      {"a life bonus past the highest score", 20, kMost - 10, kMost},
      {"a life bonus from the highest score", 1, kMost, kMost},
  };
  for (const Case& c : exits) {
    Play({Rows({{12, "S.E"}, {13, kFloor}}), kFlat});
    Lives = c.lives;
    CurrentScore = c.score;
    for (int frame = 0; frame < 100 && LevelNumber == 1; ++frame) Step("RZ");
    ASSERT_EQ(LevelNumber, 2) << c.name;
    EXPECT_EQ(CurrentScore, c.after) << c.name;
  }
}

TEST_F(PlayTest, TakingTheExitOntoASolidTileUnderTheOldCellKeepsTheExitsRow) {
  const Map first = Rows({{12, "S.E"}, {13, kFloor}});
  // The next level starts at column 10, row 5; under the old exit cell (2, 13) a ledge or nothing.
  for (bool ledge : {true, false}) {
    Play({first, Rows({{5, "..........S"}, {6, "..........="}, {13, ledge ? "..=" : "..."}})});
    while (LevelNumber == 1) Step("R");
    EXPECT_EQ(PlayerX, 160) << "the new start column";
    EXPECT_EQ(PlayerY, ledge ? 192 : 80) << (ledge ? "held at the exit's row" : "at the new start");
  }
}

TEST_F(PlayTest, LeavingTheGridIsADeathAndTheLevelRestarts) {
  Play({Rows({{12, "S"}, {13, "=="}})});
  int frame = 0;
  while (DeathCount == 0) {
    Step("R");
    ASSERT_LT(++frame, 300) << "fell for good";
  }
  EXPECT_GE(PlayerY, 240) << "below the last row that has rules";
  Step("", 90);
  EXPECT_EQ(Lives, 19);
  EXPECT_LT(PlayerX, 16);
  EXPECT_EQ(PlayerY, 192);
  // A jump above the top of the field is no death.
  Play({Rows({{0, "S"}, {1, "="}})});
  Step("", 5);
  Step("J", 1);
  Step("", 60);
  EXPECT_EQ(DeathCount, 0);
  EXPECT_EQ(PlayerY, 0);
}

TEST_F(PlayTest, TheLevelAfterTheLastCompletesTheGame) {
  Play({Rows({{12, "S.E"}, {13, kFloor}})});
  Lives = 2;
  for (int frame = 0; frame < 100 && GameState == 0; ++frame) Step("R");
  EXPECT_EQ(GameState, 993);
  EXPECT_EQ(CurrentScore, 100) << "the bonus is still added";
}

TEST_F(PlayTest, SwingingHazardsSwingUpAndDownOrSideToSideByTheirTile) {
  // The player stands still beside or under the hazard's cell: only a swing
  // in that direction reaches.
  struct Case {
    char swing;
    bool beside;   // else above
    bool kills;
  } cases[] = {{'1', true, false}, {'1', false, true}, {'2', true, true},  {'2', false, false},
               {'3', true, false}, {'3', false, true}, {'4', true, true},  {'4', false, false}};
  for (const Case& c : cases) {
    Map map = Rows({{12, "...S"}, {13, kFloor}});
    (c.beside ? map[12][4] : map[11][3]) = c.swing;
    Play({map});
    Step("", 400);
    EXPECT_EQ(DeathCount > 0, c.kills) << "swing " << c.swing << (c.beside ? " beside" : " above");
  }
}
