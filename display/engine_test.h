// The engine self-test: at every display set-up, measures how many sprites
// this machine draws per frame at its target rate, and sets the draw
// budgets (and, on a slow machine, slow-system mode) from the result.
#pragma once

#include <cstdint>

// ---- whole run
extern int TargetFps;               // the rate the last test aimed for; 30 once slow-system mode is on
extern int EngineTestCapacity;      // sprites the last test found the machine holds, 0 for none
extern int EngineTestRunning;       // 1 while a test runs its frames
extern int EngineTestFramesShown;   // frames all tests so far have shown, so a scripted
                                    // run can count the other screens' frames alone
// While set, EngineTest does nothing and the last results stand: a reload of
// the assets on the same display (a development build's rebuilt sources).
extern bool KeepEngineTestResults;

// Slides the logos in, measures the capacity in steps of 500 sprites
// (1000-20000) drawn at spriteScale, logs the results and sets DrawLimits
// 1-3, Settings.SlowSystem and TargetFps. Hides the debug overlay.
void EngineTest(int targetFps, int spriteScale);

// What a measured capacity means for the budgets.
struct EngineTestOutcome {
  int logged[4] = {};   // categories 1-3 before the floors: what the machine achieved
  int limits[4] = {};   // categories 1-3 after the floors
  int targetFps = 0;
  int slowSystem = 0;
  bool overwritten = false;   // the "Settings Overwritten" line is logged
};
// Limits from the capacity (0.4, 0.4, 0.2 of it), then floors of 1000, 500
// and 250; a main limit under its floor switches slow-system mode on and
// the target to 30. targetFps is the rate the test aimed for.
EngineTestOutcome EngineTestLimits(int capacity, int targetFps, int slowSystem);

// Frames per second of frames that took elapsedMs together, truncated.
int StepRate(int frames, uint32_t elapsedMs);
// One measured step of n sprites at the rate fps: raises *capacity
// when the rate held; false when the measurement should stop. The first
// step (500) only warms up.
bool EngineTestStep(int n, int fps, int targetFps, int* capacity);
