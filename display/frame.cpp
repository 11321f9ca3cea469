/*
 * Holds the state every frame shares, plus the arithmetic of frame rate and pacing. EndFrame hands
 * the frame to the routine the shell registered through SetFrameEnd, or just presents it.
 * BeginFrame clears the screen and zeroes the draw counts. NextFps and NextFrameDeadline are pure
 * steps over a ring of recent durations and a deadline.
 */
#include "display/frame.h"

#include "display/draw_helpers.h"
#include "platform/platform.h"

int FrameToggle = 0;
int MouseX = 0, MouseY = 0;
int PrevMouseX = 0, PrevMouseY = 0;
int LeftClick = 0, RightClick = 0;
uint32_t LastFrameTime = 0;
double FrameDeadline = 0;
int Fps = 0;
int DebugOverlayOn = 1;
RecentFrames FrameTimes;
long long GcCount = 0;
int PauseState = 0;
uint32_t GameStartTime = 0;

namespace {
constexpr double kFrameMs = 1000.0 / 60.0;
FrameEndRoutine ShellFrameEnd = nullptr;
}  // namespace

void SetFrameEnd(FrameEndRoutine routine) { ShellFrameEnd = routine; }

int EndFrame(int showPointer) {
  if (ShellFrameEnd) return ShellFrameEnd(showPointer);
  plat::PresentFrame();
  return 0;
}

void MakeFrameState() {
  FrameToggle = 0;
  MouseX = MouseY = PrevMouseX = PrevMouseY = 0;
  LeftClick = RightClick = 0;
  LastFrameTime = 0;
  FrameDeadline = 0;
  Fps = 0;
  FrameTimes = RecentFrames{};
  DebugOverlayOn = 1;
  GcCount = 0;
  PauseState = 0;
  GameStartTime = 0;
}

int NextFps(RecentFrames& recent, uint32_t frameMs) {
  // A stall of minutes must not overflow the sum of the window.
  frameMs = frameMs < 60000 ? frameMs : 60000;
  // Once the window is full, the oldest entry, at next, leaves the sum before it is overwritten.
  if (recent.filled == RecentFrames::kCount) recent.sum -= recent.ms[recent.next];
  else ++recent.filled;
  recent.ms[recent.next] = frameMs;
  recent.sum += frameMs;
  recent.next = (recent.next + 1) % RecentFrames::kCount;
  // With every frame at 0 ms, filled stands in for the sum: five such frames give 1000. Twenty
  // frames of 17 ms and ten of 16 ms sum to 500, giving (30000 + 250) / 500 = 60.
  const uint32_t total = recent.sum > static_cast<uint32_t>(recent.filled) ? recent.sum : recent.filled;
  // Rounded, so steady 16 and 17 ms frames read 60, not 59.
  return static_cast<int>((1000u * recent.filled + total / 2) / total);
}

double NextFrameDeadline(double previous, uint32_t now) {
  const double next = previous + kFrameMs;
  // Far ahead only when the clock wrapped round: waiting for it would hang.
  if (now - next > kFrameMs || next - now > 1000.0) return static_cast<double>(now);
  return next;
}

void BeginFrame(int clear) {
  if (clear == 1) plat::ClearScreen();
  // Counts 1 to 10 only, and none while the tables are unmade.
  for (int i = 1; i <= 10 && i < static_cast<int>(DrawCounts.size()); ++i) DrawCounts[i] = 0;
}
