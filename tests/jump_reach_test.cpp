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
