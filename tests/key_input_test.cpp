// The platform's key state: presses, auto-repeats and releases across frames.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "platform/input/key_codes.h"
#include "tests/harness.h"

namespace {


using KeyInput = harness::HeadlessDisplay;

TEST_F(KeyInput, AutoRepeatsAreNoPressesAndDoNotHoldTheReleaseBack) {
  plat::TestSetKey(vk::A, true);
  EXPECT_TRUE(plat::KeyDown(vk::A));
  EXPECT_EQ(plat::KeyHit(vk::A), 1);
  plat::PresentFrame();
  for (int i = 0; i < 3; ++i) plat::TestRepeatKey(vk::A);
  EXPECT_TRUE(plat::KeyDown(vk::A));
  EXPECT_EQ(plat::KeyHit(vk::A), 0) << "a repeat is not a press";
  // Pressed in an earlier frame: its release is seen at once, repeats or not.
  plat::TestSetKey(vk::A, false);
  EXPECT_FALSE(plat::KeyDown(vk::A));
  plat::PresentFrame();
  EXPECT_FALSE(plat::KeyDown(vk::A));
  EXPECT_EQ(plat::KeyHit(vk::A), 0);
}

TEST_F(KeyInput, ATapWithinAFrameIsSeenOnceAndEndsWithTheInputFrame) {
  plat::TestSetKey(vk::A, true);
  plat::TestSetKey(vk::A, false);
  EXPECT_TRUE(plat::KeyDown(vk::A)) << "a press and release between two polls is seen held";
  EXPECT_TRUE(plat::KeyDown(vk::A));
  plat::EndInputFrame();
  EXPECT_FALSE(plat::KeyDown(vk::A)) << "a wait outside frames sees the release";
  EXPECT_EQ(plat::KeyHit(vk::A), 1);
}

}  // namespace
