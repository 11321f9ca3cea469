// How high a jump reaches, as the levels and their hints promise: an ordinary
// jump lands on a ledge two rows up, never three; a second press on the third
// to fifth frame after the take-off lands three rows up.
#include <gtest/gtest.h>

#include "tests/play_fixture.h"

using playtest::Map;
using playtest::PlayTest;

namespace {
// Standing on row 13, with a ledge across the field `rows` rows higher.
Map LedgeAbove(int rows) {
  Map map(16, "");
  map[size_t(13 - rows)] = "================";
  map[12] = ".S";
  map[13] = "================";
  return map;
}
}  // namespace

TEST_F(PlayTest, AJumpReachesTwoRowsAndARepressOnTheThirdToFifthFrameThree) {
  struct Case {
    int rows;      // how far up the ledge is
    int repress;   // frame after the take-off of the second press; 0 for none
    bool lands;    // ends standing on the ledge
  } cases[] = {
      {2, 0, true}, {3, 0, false}, {3, 2, false}, {3, 3, true},
      {3, 4, true}, {3, 5, true},  {3, 6, false}, {4, 5, false},
  };
  for (const Case& c : cases) {
    Play({LedgeAbove(c.rows)});
    Step("", 10);
    ASSERT_EQ(PlayerY, 16 * 12);
    ASSERT_TRUE(Step("J", 1, 2)) << "the first jump starts";
    for (int f = 1; f < 60; ++f) Step(f == c.repress ? "J" : "");
    EXPECT_EQ(PlayerY == 16 * (12 - c.rows), c.lands)
        << c.rows << " rows up, second press at frame " << c.repress << ": ends at y " << PlayerY;
    EXPECT_EQ(SpeedY, 0);
  }
}

// A second press is judged where the player sees it: "EARLY" when the jump
// started over too low, "HIGH!" exactly when it reaches three rows, "LATE"
// when it came after the window while still rising. A first press, a held
// one and a press while falling are judged not at all.
TEST_F(PlayTest, TheSecondPressIsJudgedEarlyRightOrLateAsTheJumpTurnsOut) {
  struct Case {
    int repress;   // frame after the take-off of the second press (2 at the soonest: a tap needs a release)
    int cue;       // the verdict shown
  } cases[] = {
      {2, jump_cue::Early}, {3, jump_cue::Right}, {4, jump_cue::Right},
      {5, jump_cue::Right}, {6, jump_cue::Late},  {9, jump_cue::Late},  {11, jump_cue::Late},
      {16, jump_cue::None}, {20, jump_cue::None},
  };
  for (const Case& c : cases) {
    Play({LedgeAbove(3)});
    Step("", 10);
    ASSERT_TRUE(Step("J", 1, 2));
    EXPECT_EQ(JumpCueFrames, 0) << "the first press is no second press";
    int cue = jump_cue::None, shownFor = 0;
    for (int f = 1; f < 90; ++f) {
      Step(f == c.repress ? "J" : "");
      if (f == c.repress) cue = JumpCueFrames > 0 ? JumpCue : jump_cue::None;
      if (JumpCueFrames > 0) ++shownFor;
    }
    EXPECT_EQ(cue, c.cue) << "second press at frame " << c.repress;
    EXPECT_EQ(c.cue == jump_cue::Right, PlayerY == 16 * 9) << "the verdict and the landing agree, frame " << c.repress;
    EXPECT_EQ(shownFor, c.cue == jump_cue::None ? 0 : jump_cue::ShowFrames) << c.repress;
  }

  // A late press held on is judged once: the verdict runs out while held.
  Play({LedgeAbove(3)});
  Step("", 10);
  Step("J");
  Step("", 7);
  Step("J");
  ASSERT_EQ(JumpCue, jump_cue::Late);
  for (int f = 1; f <= jump_cue::ShowFrames; ++f) Step("J");
  EXPECT_EQ(JumpCueFrames, 0) << "not judged afresh each frame it was held";

  // A jump in the frames after walking off a ledge is a first press, and
  // its second press has only what is left of the window.
  Play({LedgeAbove(2)});
  Step("", 10);
  Tile(1, 13) = 0;
  Step("", 2);
  ASSERT_TRUE(Step("J", 1, 2));
  EXPECT_EQ(JumpCueFrames, 0);
  Step("", 3);
  EXPECT_FALSE(Step("J", 1, 2));
  EXPECT_EQ(JumpCue, jump_cue::Late) << "the window had run out by the fourth frame";
}
