// The pause menu under scripted keys, on a harness::HeadlessDisplay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "display/frame.h"
#include "platform/input/key_codes.h"
#include "screens/pause_menu.h"
#include "tests/harness.h"

namespace {
struct Hold {
  int key, from, to;   // held while from <= frames presented since the menu opened < to
};

class PauseMenuTest : public harness::HeadlessDisplay {
 protected:
  std::vector<Hold> holds;
  int openedAt = 0;            // frames presented when the test opened the menu
  int lastFrame = -1;
  uint32_t lastFrameAt = 0;
  uint32_t firstPausedAt = 0, lastPausedAt = 0;
  std::function<void(int)> onFrame;   // runs once at each new frame (counted from the opening)

  // Keys by frame; once frames stop for 50 ms (a wait that only reads keys)
  // the keys held are let go, as a person's would be.
  void SetUp() override {
    harness::SetScript(mode, [this](int frame) {
      const uint32_t now = plat::Millis();
      if (PauseState == 2) {
        if (firstPausedAt == 0) firstPausedAt = now;
        lastPausedAt = now;
      }
      if (frame != lastFrame) {
        lastFrame = frame;
        lastFrameAt = now;
        if (onFrame) onFrame(frame - openedAt);
      }
      // A key let go during a wait stays up for the rest of its hold.
      const int at = frame - openedAt;
      if (now - lastFrameAt > 50)
        for (Hold& h : holds)
          if (at >= h.from && at < h.to) h.to = at;
      for (const Hold& h : holds) plat::TestSetKey(h.key, false);
      for (const Hold& h : holds)
        if (at >= h.from && at < h.to) plat::TestSetKey(h.key, true);
    });
    HeadlessDisplay::SetUp();
    PauseState = 2;
  }
  int Open() {
    openedAt = plat::TestFramesPresented();
    lastFrameAt = plat::Millis();
    return PauseMenu();
  }
  int Frames() const { return plat::TestFramesPresented() - openedAt; }
};
}  // namespace

TEST_F(PauseMenuTest, EscapeHeldOnOpeningDoesNotCloseItAndASecondPressContinues) {
  // Held for the first 6 frames, but let go while the menu waits for that.
  holds = {{vk::Escape, 0, 6}, {vk::Escape, 20, 21}};
  EXPECT_EQ(Open(), 1);
  EXPECT_GE(Frames(), 20) << "closed by the Escape that opened it";
}

TEST_F(PauseMenuTest, DownThenFireQuitsAndAHeldDownMovesOnce) {
  for (int held : {1, 2, 5}) {
    holds = {{vk::Down, 5, 5 + held}, {vk::Space, 15, 16}};
    EXPECT_EQ(Open(), 99) << "Down held for " << held << " frames";
  }
  holds = {{vk::Down, 5, 6}, {vk::Down, 8, 9}, {vk::Space, 15, 16}};
  EXPECT_EQ(Open(), 1) << "down twice wraps back to Continue";
  holds = {{vk::Space, 5, 6}};
  EXPECT_EQ(Open(), 1) << "fire on Continue";
}

TEST_F(PauseMenuTest, FireHeldOnOpeningChoosesNothingUntilLetGoAndPressedAgain) {
  // Space or a player's fire held as the menu opens, through a move to Quit.
  for (int key : {int(vk::Space), int(vk::Z)}) {
    holds = {{key, 0, 12}, {vk::Down, 6, 7}, {vk::Escape, 20, 21}};
    EXPECT_EQ(Open(), 1) << "key " << key << ": Continue, taken by the later Escape";
    EXPECT_GE(Frames(), 20) << "key " << key << ": chosen while the key was still held from the opening";
  }
  holds = {{vk::Space, 0, 12}, {vk::Down, 14, 15}, {vk::Space, 18, 19}};
  EXPECT_EQ(Open(), 99) << "let go, moved, pressed again";
}

TEST_F(PauseMenuTest, UpFromContinueSelectsQuitAndEscapeTakesTheSelectedItem) {
  holds = {{vk::Up, 5, 6}, {vk::Escape, 10, 11}};
  EXPECT_EQ(Open(), 99);
  holds = {{vk::Up, 5, 6}, {vk::Z, 10, 11}};
  EXPECT_EQ(Open(), 99) << "any player's fire button";
  holds = {{vk::Down, 5, 6}, {vk::Up, 8, 9}, {vk::Escape, 12, 13}};
  EXPECT_EQ(Open(), 1);
}

TEST_F(PauseMenuTest, TheCaptionsStandStillButForTheirSpin) {
  // Over a black game frame only the captions change from frame to frame:
  // in the next frame each lit pixel finds its colour again within 2 pixels,
  // the little that the spin and the breathing move it.
  plat::ClearScreen();
  std::vector<uint32_t> frames[2];
  onFrame = [&](int frame) {
    if (frame != 10 && frame != 11) return;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) frames[frame - 10].push_back(plat::TestReadPixel(x, y));
  };
  holds = {{vk::Escape, 14, 15}};
  ASSERT_EQ(Open(), 1);
  ASSERT_EQ(frames[0].size(), 640u * 480u);
  ASSERT_EQ(frames[1].size(), 640u * 480u);
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 40) return false;
    return true;
  };
  int lit = 0, lost = 0;
  for (int y = 2; y < 478; y += 2)
    for (int x = 2; x < 638; x += 2) {
      const uint32_t a = frames[0][y * 640 + x];
      if (a == 0) continue;
      lit += 1;
      bool found = false;
      for (int dy = -2; dy <= 2 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx) found = near(a, frames[1][(y + dy) * 640 + x + dx]);
      lost += !found;
    }
  EXPECT_GT(lit, 2000) << "captions are drawn";
  EXPECT_LT(lost * 20, lit) << lost << " of " << lit << " lit pixels have no match in the next frame";
}

TEST_F(PauseMenuTest, TheFrameEndMovesTheGameStartTimeByExactlyThePause) {
  PauseState = 1;
  GameStartTime = 5000;
  holds = {{vk::Escape, 0, 1}, {vk::Escape, 12, 13}};
  openedAt = plat::TestFramesPresented();
  lastFrameAt = plat::Millis();
  plat::TestSetKey(vk::Escape, true);
  const uint32_t before = plat::Millis();
  EXPECT_EQ(EndFrame(0), 1);
  const uint32_t after = plat::Millis();
  EXPECT_EQ(PauseState, 1);
  const uint32_t moved = GameStartTime - 5000;
  // The clock moves a little at every reading: the script's first and last
  // readings while paused bracket the frame end's own within a millisecond.
  EXPECT_NEAR(static_cast<double>(moved), static_cast<double>(lastPausedAt - firstPausedAt), 1.0);
  EXPECT_LE(moved, after - before);
  EXPECT_GT(moved, 12 * 16u) << "twelve frames at least";
}
