// The engine self-test run for real on the headless display, with a virtual
// clock that models a machine holding 60 frames per second up to a given
// number of quads a frame and slowing in proportion beyond it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "display/common_assets.h"
#include "util/debug_log.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/engine_test.h"
#include "display/frame.h"
#include "platform/testing/testing.h"
#include "settings/settings.h"
#include "tests/harness.h"

namespace {

struct Outcome {
  std::vector<std::string> log;
  int limits[4] = {};
  int slowSystem = 0, targetFps = 0, overlay = 0, frames = 0;
};

// Runs EngineTest(60, 2) on a 640 x 480 canvas. quadsPerFrame: what the
// modelled machine draws in a frame's time (each step also draws the
// backdrop's 49 bands and the two logos); 0 uses the test mode's default.
Outcome RunEngineTest(int quadsPerFrame, int slowSystemBefore) {
  plat::TestMode mode;
  mode.enabled = true;
  mode.programFolder = harness::MakeTempFolder();
  if (quadsPerFrame > 0) mode.quadsPerFrame = quadsPerFrame;
  Outcome out;
  EXPECT_TRUE(plat::Init(&mode));
  EXPECT_TRUE(plat::OpenDisplay(640, 480, 0, 60));
  MakeProgramTables();
  VirtualWidth = 640;
  VirtualHeight = 480;
  plat::SetVirtualResolution(640, 480);
  plat::SetAutoMidHandle(true);
  const std::string common = harness::RuntimeFolder() + "Files/Common/";
  IconsCrisp = plat::LoadAnimImage(common + "icons.png", 16, 16, 0, 64, true, false);
  LogoImage = plat::LoadImage(common + "logo.png", true, true);
  SiteLogoImage = plat::LoadImage(common + "Kelpnest.png", true, true);
  EXPECT_NE(IconsCrisp, 0);
  const std::string logPath = mode.programFolder + "Debug.txt";
  OpenDebugLog(logPath);
  Settings.SlowSystem = slowSystemBefore;
  LastFrameTime = plat::Millis();
  FrameDeadline = LastFrameTime;
  DebugOverlayOn = 1;
  const int framesBefore = plat::TestFramesPresented();

  EngineTest(60, 2);

  out.frames = plat::TestFramesPresented() - framesBefore;
  CloseDebugLog();
  out.log = harness::ReadLines(logPath);
  for (int c = 1; c <= 3; ++c) out.limits[c] = DrawLimits[c];
  out.slowSystem = Settings.SlowSystem;
  out.targetFps = TargetFps;
  out.overlay = DebugOverlayOn;
  plat::Shutdown();
  return out;
}

std::vector<std::string> ExpectedLog(int target, int l1, int l2, int l3, bool overwritten) {
  std::vector<std::string> log = {"Starting Engine Test",
                                  "Aiming for " + std::to_string(target) + ",2",
                                  "Test Complete",
                                  "",
                                  "Engine Test Results",
                                  "",
                                  "\tMaximum Sprites Allowed for " + std::to_string(target) + " Frames Per Second",
                                  "\tMain sprites : " + std::to_string(l1),
                                  "\tGlowy Sprites : " + std::to_string(l2),
                                  "\tParticles : " + std::to_string(l3),
                                  ""};
  if (overwritten) log.push_back("Settings Overwritten, Set to Default Lower Limits at 30fps.");
  log.push_back("");
  return log;
}

TEST(EngineTest, FindsTheCapacityOfAMachineThatHoldsSixtyUpToSixThousand) {
  // 6000 sprites + 51 other quads fit in a frame's time; 6500 do not.
  const Outcome out = RunEngineTest(6100, 0);
  EXPECT_EQ(out.log, ExpectedLog(60, 2400, 2400, 1200, false));
  EXPECT_EQ(out.limits[1], 2400);
  EXPECT_EQ(out.limits[2], 2400);
  EXPECT_EQ(out.limits[3], 1200);
  EXPECT_EQ(out.slowSystem, 0);
  EXPECT_EQ(out.targetFps, 60);
  EXPECT_EQ(out.overlay, 0) << "the overlay stays hidden after the test";
  EXPECT_EQ(out.frames, 30 + 13 * 8) << "the slide-in, then steps 500 to 6500 of eight frames";
}

TEST(EngineTest, AMachineThatNeverHoldsTheRateGetsTheFloorsAndSlowSystemMode) {
  const Outcome out = RunEngineTest(300, 0);
  EXPECT_EQ(out.log, ExpectedLog(60, 0, 0, 0, true));
  EXPECT_EQ(out.limits[1], 1000);
  EXPECT_EQ(out.limits[2], 500);
  EXPECT_EQ(out.limits[3], 250);
  EXPECT_EQ(out.slowSystem, 1);
  EXPECT_EQ(out.targetFps, 30);
  EXPECT_EQ(out.overlay, 0);
}

TEST(EngineTest, SlowSystemModeAimsForThirty) {
  // Only every second frame is shown (and costs the machine its drawing),
  // so a machine too slow for 60 still holds 28 for some steps.
  const Outcome out = RunEngineTest(1000, 1);
  ASSERT_GE(out.log.size(), 2u);
  EXPECT_EQ(out.log[1], "Aiming for 30,2");
  EXPECT_EQ(out.log.back(), "");
  EXPECT_EQ(out.log[out.log.size() - 2], "Settings Overwritten, Set to Default Lower Limits at 30fps.");
  EXPECT_EQ(out.slowSystem, 1);
  EXPECT_EQ(out.targetFps, 30);
  EXPECT_GE(out.limits[1], 1000);
}

TEST(EngineTest, EveryHeadlessRunMeasuresAModestMachineInFewFrames) {
  // The test mode's own machine: every program test's display set-up runs
  // the engine test, so it must end early without switching slow-system on.
  const Outcome out = RunEngineTest(0, 0);
  EXPECT_EQ(out.limits[1], 1200);
  EXPECT_EQ(out.slowSystem, 0);
  EXPECT_LE(out.frames, 30 + 7 * 8);
}

}  // namespace
