// The farewell in the running program: what it takes to end it.
#include <gtest/gtest.h>

#include "tests/harness.h"
#include "platform/input/key_codes.h"
#include "platform/testing/testing.h"

namespace {


// Escape is pressed on the title at frame 20 and held about a second, into
// the farewell's release wait, then let go. The player's finisher presses
// Space 2.5 s after the last frame; the program must wait for that press.
TEST(ClosingScreen, AKeyHeldIntoTheFarewellAndReleasedDoesNotEndIt) {
  struct Case {
    const char* name;
    bool repeats;      // the keyboard's auto-repeat while Escape is held
    bool tapWhileHeld; // A pressed and let go within one poll while Escape is held
  };
  const Case cases[] = {
      {"plain hold", false, false},
      {"auto-repeat while held", true, false},
      {"another key tapped while held", false, true},
  };
  for (const Case& c : cases) {
    harness::ProgramRun p;
    uint32_t escapeAt = 0, lastRepeat = 0;
    bool tapped = false, newPressSent = false;
    harness::SetScript(p.run.mode, [&](int frame) {
      p.player.Step(frame);
      const uint32_t now = plat::Millis();
      if (frame >= 20 && escapeAt == 0) escapeAt = now;
      const bool held = escapeAt != 0 && now - escapeAt < 1000;
      plat::TestSetKey(vk::Escape, held);
      if (held && c.repeats && now - escapeAt >= 250 && now - lastRepeat >= 33) {
        plat::TestRepeatKey(vk::Escape);
        lastRepeat = now;
      }
      if (held && c.tapWhileHeld && !tapped && now - escapeAt >= 500) {
        plat::TestSetKey(vk::A, true);
        plat::TestSetKey(vk::A, false);
        tapped = true;
      }
      if (now - p.player.lastFrameAt > 2500) newPressSent = true;
    });
    ASSERT_TRUE(p.run.Start()) << c.name;
    EXPECT_EQ(p.run.exitCode, 0) << c.name;
    EXPECT_TRUE(newPressSent) << c.name << ": the program ended with no new press";
  }
}

}  // namespace
