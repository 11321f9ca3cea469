// What the level and completion screens say and do to the score, and the
// backdrop tint each level picks.
#include <gtest/gtest.h>

#include <string>

#include "display/draw_helpers.h"
#include "level_start.h"
#include "platform/platform.h"

TEST(LevelScreen, LinesAndScoreChangeByCase) {
  struct Case {
    const char* name;
    bool completion;
    // Rows whose reason is 0 are the restarts; Lives Used is 20 minus lives (lives -3 gives 23),
    // and below 0 each life costs 50 (-3 gives -150).
    int level, reason, lives;
    std::string lines[3];
    // Only the restart rows expect the penalty taken from the score; int64_t holds -50,000,000 ×
    // 50 = -2,500,000,000, which 32 bits cannot.
    int64_t scoreChange;
  } cases[] = {
      {"first level", false, 1, 0, 20, {"Level 1", "Lives Used (0)", ""}, 0},
      {"restart after the 21st death", false, 4, 0, -1, {"Level 4", "Lives Used (21)", "Life Penalty (-50)"}, -50},
      {"restart with lives left", false, 4, 0, 3, {"Level 4", "Lives Used (17)", ""}, 0},
      {"level 2 reached with 20 lives", false, 2, 1, 20, {"Level 2", "Lives Used (0)", "Life Bonus (1000)"}, 0},
      {"reached with lives below 0", false, 7, 1, -3, {"Level 7", "Lives Used (23)", "Life Penalty (-150)"}, 0},
      {"reached with exactly 0 lives", false, 5, 1, 0, {"Level 5", "Lives Used (20)", ""}, 0},
      {"restarted with exactly 0 lives", false, 5, 0, 0, {"Level 5", "Lives Used (20)", ""}, 0},
      {"completion", true, 9, 1, 12, {"Congratulations", "You completed the game!", "Lives Used (8)"}, 0},
      {"completion below 0 lives", true, 9, 1, -2, {"Congratulations", "You completed the game!", "Lives Used (22)"}, 0},
      // 50 a life overflows 32 bits once lives are this far below 0.
      {"restart 50 million lives below 0", false, 3, 0, -50'000'000,
       {"Level 3", "Lives Used (50000020)", "Life Penalty (-2500000000)"}, -2'500'000'000},
  };
  for (const Case& c : cases) {
    const LevelScreen screen = LevelScreenFor(c.completion, c.level, c.reason, c.lives);
    // The message names the case and the 1-based line that differs.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(screen.lines[i], c.lines[i]) << c.name << ", line " << i + 1;
    EXPECT_EQ(screen.scoreChange, c.scoreChange) << c.name;
  }
}

TEST(LevelScreen, TheBackdropTintIsNeverBlackNorAbove1Point2) {
  bool seen[5] = {};
  float highest = 0;
  for (int seed = 1; seed <= 20; ++seed) {
    // Twenty fixed seeds make the 10,000 draws repeatable.
    plat::SeedRandom(seed);
    for (int i = 0; i < 500; ++i) {
      ChooseBackdropTarget();
      const float sum = BackdropTarget[0] + BackdropTarget[1] + BackdropTarget[2];
      ASSERT_GT(sum, 0.1f);
      ASSERT_LT(sum, 1.25f);
      highest = std::max(highest, sum);
      for (float f : BackdropTarget) {
        // Rounds each component to the nearest fifth, e.g. 0.6 × 5 + 0.5 = 3.5 gives step 3, which
        // the next line checks lies within 1e-6 of 0.6.
        const int step = static_cast<int>(f * 5 + 0.5f);
        ASSERT_NEAR(f, step / 5.0f, 1e-6);
        // Checked before indexing, so a step of 5 or more fails here rather than writing past
        // seen.
        ASSERT_LE(step, 4);
        seen[step] = true;
      }
    }
  }
  // The bound must be reached, not just respected, e.g. 0.4 + 0.4 + 0.4.
  EXPECT_NEAR(highest, 1.2f, 1e-5) << "sums up to 1.2 do occur";
  for (bool s : seen) EXPECT_TRUE(s) << "every factor from 0 to 0.8 occurs";
}
