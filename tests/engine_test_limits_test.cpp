// How a measured sprite capacity becomes the draw budgets and the
// slow-system switch, and when the measurement stops.
#include <gtest/gtest.h>

#include "display/engine_test.h"

namespace {

TEST(EngineTestLimits, CapacityTable) {
  struct Case {
    const char* machine;
    int capacity, target, slowBefore;
    int logged1, logged2, logged3;
    int limit1, limit2, limit3;
    int targetAfter, slowAfter;
    bool overwritten;
  };
  // Each capacity is logged as 40%, 40% and 20%, so 6000 gives 2400, 2400 and 1200. A main limit
  // under 1000 is raised to 1000, and the others are raised to floors of 500 and 250 only where
  // they fall below them; the target then drops to 30 and slow-system mode goes on. For example,
  // 2000 logs 800 but ends with 1000, 800 and 400. With slow-system mode already on, the target
  // stays 30 and the outcome still counts as overwritten.
  const Case cases[] = {
      {"holds 60 up to 6000", 6000, 60, 0, 2400, 2400, 1200, 2400, 2400, 1200, 60, 0, false},
      {"never reaches 58", 0, 60, 0, 0, 0, 0, 1000, 500, 250, 30, 1, true},
      {"2000: main raised to its floor", 2000, 60, 0, 800, 800, 400, 1000, 800, 400, 30, 1, true},
      {"2500: exactly the floor", 2500, 60, 0, 1000, 1000, 500, 1000, 1000, 500, 60, 0, false},
      {"fast at every step", 20000, 60, 0, 8000, 8000, 4000, 8000, 8000, 4000, 60, 0, false},
      {"slow-system already on, no floor needed", 6000, 30, 1, 2400, 2400, 1200, 2400, 2400, 1200, 30, 1,
       true},
  };
  for (const Case& c : cases) {
    const EngineTestOutcome out = EngineTestLimits(c.capacity, c.target, c.slowBefore);
    EXPECT_EQ(out.logged[1], c.logged1) << c.machine;
    EXPECT_EQ(out.logged[2], c.logged2) << c.machine;
    EXPECT_EQ(out.logged[3], c.logged3) << c.machine;
    EXPECT_EQ(out.limits[1], c.limit1) << c.machine;
    EXPECT_EQ(out.limits[2], c.limit2) << c.machine;
    EXPECT_EQ(out.limits[3], c.limit3) << c.machine;
    EXPECT_EQ(out.targetFps, c.targetAfter) << c.machine;
    EXPECT_EQ(out.slowSystem, c.slowAfter) << c.machine;
    EXPECT_EQ(out.overwritten, c.overwritten) << c.machine;
  }
}

TEST(EngineTestLimits, StepCountsAndStopsAtTheTargetLessTwo) {
  struct Case {
    int n, fps, capacityBefore;
    bool goOn;
    int capacityAfter;
  };
  // A step of 500 sprites is the warm-up. Each later step records its count while the rate is at
  // least 58, the target less two, and the test goes on only while the rate is above that: 58
  // records and stops, and 57 stops keeping the last count.
  const Case cases[] = {
      {500, 20, 0, true, 0},          // the warm-up step neither counts nor stops
      {1000, 60, 0, true, 1000},
      {1500, 59, 1000, true, 1500},
      {2000, 58, 1500, false, 2000},  // exactly target - 2: counts and stops
      {2500, 57, 2000, false, 2000},
  };
  for (const Case& c : cases) {
    int capacity = c.capacityBefore;
    EXPECT_EQ(EngineTestStep(c.n, c.fps, 60, &capacity), c.goOn) << c.n << " sprites at " << c.fps;
    EXPECT_EQ(capacity, c.capacityAfter) << c.n << " sprites at " << c.fps;
  }
}

TEST(EngineTestLimits, StepRateOfEightFrames) {
  // The rate is eight frames times 1000 divided by the milliseconds, truncated: 8000 / 133 is 60.2
  // and 8000 / 134 is 59.7, which give 60 and 59.
  EXPECT_EQ(StepRate(8, 133), 60) << "paced at 60";
  EXPECT_EQ(StepRate(8, 134), 59) << "paced at 60, the other way of rounding the clock";
  EXPECT_EQ(StepRate(8, 138), 57);
  EXPECT_EQ(StepRate(8, 0), 8000) << "no time at all is taken as 1 ms";
}

}  // namespace
