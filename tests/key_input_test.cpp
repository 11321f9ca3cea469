// The platform's key state: presses, auto-repeats and releases across frames.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/harness.h"

namespace {

constexpr int kA = 65;

using KeyInput = harness::HeadlessDisplay;

TEST_F(KeyInput, AutoRepeatsAreNoPressesAndDoNotHoldTheReleaseBack) {
  plat::TestSetKey(kA, true);
  EXPECT_TRUE(plat::KeyDown(kA));
  EXPECT_EQ(plat::KeyHit(kA), 1);
  plat::PresentFrame();
  for (int i = 0; i < 3; ++i) plat::TestRepeatKey(kA);
  EXPECT_TRUE(plat::KeyDown(kA));
  EXPECT_EQ(plat::KeyHit(kA), 0) << "a repeat is not a press";
  // Pressed in an earlier frame: its release is seen at once, repeats or not.
  plat::TestSetKey(kA, false);
  EXPECT_FALSE(plat::KeyDown(kA));
  plat::PresentFrame();
  EXPECT_FALSE(plat::KeyDown(kA));
  EXPECT_EQ(plat::KeyHit(kA), 0);
}

TEST_F(KeyInput, ATapWithinAFrameIsSeenOnceAndEndsWithTheInputFrame) {
  plat::TestSetKey(kA, true);
  plat::TestSetKey(kA, false);
  EXPECT_TRUE(plat::KeyDown(kA)) << "a press and release between two polls is seen held";
  EXPECT_TRUE(plat::KeyDown(kA));
  plat::EndInputFrame();
  EXPECT_FALSE(plat::KeyDown(kA)) << "a wait outside frames sees the release";
  EXPECT_EQ(plat::KeyHit(kA), 1);
}

}  // namespace
