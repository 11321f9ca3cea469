// The frame end's rate arithmetic and its pacing, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/program.h"
#include "display/frame.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace {

// The shown rate is the true average of the last frames, whatever their mix.
TEST(Pacing, FrameRateIsTheAverageOfTheRecentFrames) {
  struct Case {
    const char* what;
    std::vector<uint32_t> frames;   // repeated until the window is full, then once more
    int fps;
  };
  const Case cases[] = {
      {"paced frames alternate 16 and 17 ms", {16, 17, 17}, 60},
      {"steady 16 ms frames", {16}, 63},
      {"a late frame and the quick one after it", {17, 16, 17, 16, 17, 16, 17, 16, 17, 16, 17, 16, 17, 16, 30, 3}, 61},
      {"a slow machine", {40}, 25},
      {"frames that take no time", {0}, 1000},
  };
  for (const Case& c : cases) {
    RecentFrames recent;
    int fps = 0;
    for (int i = 0; i < RecentFrames::kCount * 2; ++i) fps = NextFps(recent, c.frames[i % c.frames.size()]);
    EXPECT_EQ(fps, c.fps) << c.what;
  }
}

TEST(Pacing, AStallIsForgottenOnceItLeavesTheWindow) {
  RecentFrames recent;
  int fps = NextFps(recent, 2500);   // the loading wait before the first title frame
  EXPECT_EQ(fps, 0);
  for (int i = 1; i < RecentFrames::kCount; ++i) fps = NextFps(recent, 16);
  EXPECT_LT(fps, 20) << "still inside the window";
  fps = NextFps(recent, 17);
  EXPECT_EQ(fps, 62) << "29 frames of 16 ms and one of 17: 30 frames in 481 ms";
  EXPECT_EQ(NextFps(recent, 4000000000u), 0) << "an absurd frame neither overflows nor divides by zero";
}

TEST(Pacing, DeadlineAdvancesAFrameAtATimeAndResetsAfterAStall) {
  EXPECT_DOUBLE_EQ(NextFrameDeadline(1000, 1005), 1000 + 1000.0 / 60);
  EXPECT_DOUBLE_EQ(NextFrameDeadline(1000, 1020), 1000 + 1000.0 / 60) << "a little late: catch up";
  EXPECT_DOUBLE_EQ(NextFrameDeadline(1000, 1100), 1100) << "a whole frame late: start afresh";
  EXPECT_DOUBLE_EQ(NextFrameDeadline(4294967290.0, 5), 5) << "the clock wrapped: no 49-day wait";
}

// Frames whose own work costs `cost` virtual milliseconds, paced by EndFrame.
double AverageFrameMs(int cost, int frames, int* fpsAfter) {
  plat::TestMode mode;
  mode.enabled = true;
  mode.programFolder = harness::MakeTempFolder();
  mode.frameCostMs = 0;
  EXPECT_TRUE(plat::Init(&mode));
  EXPECT_TRUE(plat::OpenDisplay(320, 240, 0, 60));
  MakeProgramTables();
  DebugOverlayOn = 0;
  LastFrameTime = plat::Millis();
  FrameDeadline = LastFrameTime;
  EndFrame(0);
  const uint32_t start = plat::Millis();
  for (int i = 0; i < frames; ++i) {
    BeginFrame(1);
    plat::Sleep(cost);
    EndFrame(0);
  }
  const double average = static_cast<double>(plat::Millis() - start) / frames;
  *fpsAfter = Fps;
  plat::Shutdown();
  return average;
}

TEST(Pacing, HoldsSixtyFramesASecondWhateverTheFrameCosts) {
  for (int cost : {0, 3, 10, 14}) {
    int fps = 0;
    const double ms = AverageFrameMs(cost, 600, &fps);
    EXPECT_NEAR(ms, 1000.0 / 60, 0.1) << "work of " << cost << " ms a frame";
    EXPECT_GE(fps, 59);
    EXPECT_LE(fps, 62);
  }
  int fps = 0;
  EXPECT_NEAR(AverageFrameMs(25, 100, &fps), 26, 1.0) << "a slow frame is not waited for";
}

// A frame that runs late is followed by one that skips most of its wait, so
// the loop keeps 60 frames a second; the rate shown must say so, not leap to
// a hundred or more for that quick frame.
TEST(Pacing, ShownRateStaysNearSixtyWhenAFrameRunsLate) {
  plat::TestMode mode;
  mode.enabled = true;
  mode.programFolder = harness::MakeTempFolder();
  mode.frameCostMs = 0;
  ASSERT_TRUE(plat::Init(&mode));
  ASSERT_TRUE(plat::OpenDisplay(320, 240, 0, 60));
  MakeProgramTables();
  DebugOverlayOn = 0;
  LastFrameTime = plat::Millis();
  FrameDeadline = LastFrameTime;
  int lowest = 1000, highest = 0;
  for (int i = 0; i < 300; ++i) {
    BeginFrame(1);
    plat::Sleep(i % 40 == 20 ? 25 : 2);   // now and then a frame of 25 ms
    EndFrame(0);
    if (i < 60) continue;   // the first frames still average in the start
    lowest = std::min(lowest, Fps);
    highest = std::max(highest, Fps);
  }
  plat::Shutdown();
  EXPECT_GE(lowest, 58);
  EXPECT_LE(highest, 62);
}

// A 1 ms sleep lasts longer than asked (1.1 ms is typical here, more on a
// loaded machine), so the millisecond steps must stop early enough that the
// absolute sleep, not an overshooting step, ends the wait.
TEST(Pacing, PresentsOnTheDeadlineWhenSleepsOvershoot) {
  for (double overshoot : {0.1, 0.5, 0.9}) {
    for (int cost : {0, 2, 7}) {
      plat::TestMode mode;
      mode.enabled = true;
      mode.programFolder = harness::MakeTempFolder();
      mode.sleepOvershootMs = overshoot;
      int late = 0;
      mode.frameCost = [&late] {
        // Millis floors the clock, so a reading past the deadline by more
        // than a millisecond's rounding means the wait ended late.
        if (plat::Millis() > FrameDeadline + 0.5) ++late;
        return 0;
      };
      ASSERT_TRUE(plat::Init(&mode));
      ASSERT_TRUE(plat::OpenDisplay(320, 240, 0, 60));
      MakeProgramTables();
      DebugOverlayOn = 0;
      FrameDeadline = LastFrameTime = plat::Millis();
      for (int i = 0; i < 120; ++i) {
        BeginFrame(1);
        plat::Sleep(cost);
        EndFrame(0);
      }
      plat::Shutdown();
      EXPECT_EQ(late, 0) << "sleeps " << overshoot << " ms long, work of " << cost << " ms a frame";
    }
  }
}

}  // namespace
