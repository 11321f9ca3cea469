#include "display/engine_test.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "display/common_assets.h"
#include "util/debug_log.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/platform.h"
#include "settings/settings.h"

int TargetFps = 60;
int EngineTestCapacity = 0;
int EngineTestRunning = 0;
bool KeepEngineTestResults = false;
int EngineTestFramesShown = 0;

namespace {
constexpr int kStep = 500;
constexpr int kSlideEnd = 15000;     // 30 frames of logo slide-in
constexpr int kMostSprites = 20000;
constexpr int kFramesPerStep = 8;

// Ends one of the test's frames, counting it when it is shown.
void EndTestFrame() {
  const bool shown = Settings.SlowSystem == 0 || FrameToggle == 0;
  EndFrame(0);
  if (shown) ++EngineTestFramesShown;
}

// The backdrop and both logos, each centred on its point, at scale 1.5.
void DrawTestScene(float logoX, float logoY, float siteX, float siteY) {
  BeginFrame(1);
  ResetDrawState();
  DrawBackdrop();
  SetDrawScale(1.5f);
  plat::DrawImage(LogoImage, logoX, logoY);
  plat::DrawImage(SiteLogoImage, siteX, siteY);
  SetDrawScale(1.0f);
}

// The logos slide from the left edge and from beyond the right edge to
// their places while the first frames settle.
void SlideLogosIn() {
  const float w = static_cast<float>(VirtualWidth), h = static_cast<float>(VirtualHeight);
  for (int n = kStep; n <= kSlideEnd; n += kStep) {
    const float p = std::clamp(static_cast<float>(n) / kStep / 15.0f - 1.0f, -1.0f, 1.0f);
    DrawTestScene(w * 0.3f * p, h * 0.3f, w - w * 0.3f * p, h - h * 0.3f);
    EndTestFrame();
  }
}

// n + 1 invisible sprites at random places and angles: each costs the
// renderer its full work while the user sees only the logos.
void DrawTestSprites(int n, int scale) {
  SetDrawColour(0, 0, 0, 0.0f);
  SetDrawScale(static_cast<float>(scale));
  for (int i = 0; i <= n; ++i) {
    SetDrawRotation(static_cast<float>(plat::RandomInt(1, 360)));
    const int x = plat::RandomInt(1, VirtualWidth);
    const int y = plat::RandomInt(1, VirtualHeight);
    plat::DrawImage(IconsCrisp, static_cast<float>(x), static_cast<float>(y), 0);
  }
  ResetDrawState();
}

// The largest step whose eight frames kept the target rate; 0 when none did.
// A step is judged by its own mean rate rather than the smoothed Fps: paced
// at exactly 60, frames of 16 and 17 whole milliseconds keep the truncating
// Fps at 58-59, which would stop the test at a random early step and put a
// fast machine into slow-system mode.
int MeasureCapacity(int target, int scale) {
  const float w = static_cast<float>(VirtualWidth), h = static_cast<float>(VirtualHeight);
  int capacity = 0;
  for (int n = kStep; n <= kMostSprites; n += kStep) {
    const uint32_t stepStart = LastFrameTime;
    for (int frame = 0; frame < kFramesPerStep; ++frame) {
      DrawTestScene(w * 0.3f, h * 0.3f, w * 0.7f, h * 0.7f);
      DrawTestSprites(n, scale);
      EndTestFrame();
    }
    if (!EngineTestStep(n, StepRate(kFramesPerStep, LastFrameTime - stepStart), target, &capacity)) break;
  }
  return capacity;
}
}  // namespace

int StepRate(int frames, uint32_t elapsedMs) {
  return static_cast<int>(1000LL * frames / (elapsedMs > 0 ? elapsedMs : 1));
}

bool EngineTestStep(int n, int fps, int targetFps, int* capacity) {
  if (n <= kStep) return true;
  // A rate of exactly target - 2 both counts and stops.
  if (fps >= targetFps - 2) *capacity = n;
  return fps > targetFps - 2;
}

EngineTestOutcome EngineTestLimits(int capacity, int targetFps, int slowSystem) {
  EngineTestOutcome out;
  out.targetFps = targetFps;
  out.slowSystem = slowSystem;
  out.logged[1] = static_cast<int>(capacity * 0.4);
  out.logged[2] = static_cast<int>(capacity * 0.4);
  out.logged[3] = static_cast<int>(capacity * 0.2);
  for (int c = 1; c <= 3; ++c) out.limits[c] = out.logged[c];
  if (out.limits[1] < 1000) {
    out.limits[1] = 1000;
    out.targetFps = 30;
    out.slowSystem = 1;
  }
  out.limits[2] = std::max(out.limits[2], 500);
  out.limits[3] = std::max(out.limits[3], 250);
  out.overwritten = out.targetFps == 30;
  return out;
}

void EngineTest(int targetFps, int spriteScale) {
  if (KeepEngineTestResults) return;
  DebugOverlayOn = 0;
  const int target = Settings.SlowSystem == 1 ? 30 : targetFps;
  TargetFps = target;
  // Modest budgets while measuring, so whatever else draws through the
  // budgeted helpers adds little to the frames being timed.
  DrawLimits[1] = 500;
  DrawLimits[2] = 500;
  DrawLimits[3] = 250;
  DebugLog("Starting Engine Test");
  DebugLog("Aiming for " + std::to_string(target) + "," + std::to_string(spriteScale));

  EngineTestRunning = 1;
  SlideLogosIn();
  const int capacity = MeasureCapacity(target, spriteScale);
  EngineTestRunning = 0;
  EngineTestCapacity = capacity;
  DebugLog("Test Complete");

  const EngineTestOutcome out = EngineTestLimits(capacity, target, Settings.SlowSystem);
  DebugLog("");
  DebugLog("Engine Test Results");
  DebugLog("");
  DebugLog("\tMaximum Sprites Allowed for " + std::to_string(target) + " Frames Per Second");
  DebugLog("\tMain sprites : " + std::to_string(out.logged[1]));
  DebugLog("\tGlowy Sprites : " + std::to_string(out.logged[2]));
  DebugLog("\tParticles : " + std::to_string(out.logged[3]));
  DebugLog("");
  for (int c = 1; c <= 3; ++c) DrawLimits[c] = out.limits[c];
  TargetFps = out.targetFps;
  Settings.SlowSystem = out.slowSystem;
  if (out.overwritten) DebugLog("Settings Overwritten, Set to Default Lower Limits at 30fps.");
  DebugLog("");
  DebugOverlayOn = 0;
}
