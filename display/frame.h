// The frame routine every screen's loop runs: BeginFrame opens a frame,
// EndFrame does what every frame needs whatever screen is showing: pop-ups,
// the settings panel and global keys, the debug overlay, the pointer and its
// captured state, pacing to 60 frames per second, notices, showing the
// frame, the frame rate and the window-close check.
//
// Every screen closes its frame with EndFrame, here below them all; what it
// does is the shell's (app/frame_end.cpp), because a frame end opens the
// settings panel, the pause menu and the farewell, which sit above this
// room. The shell hands its routine over at start-up, so no screen calls
// upwards.
#pragma once

#include <cstdint>

// The last frames' durations: the shown rate is their true average, so one
// late frame and the quick one that catches up after it move it only a
// little, and a stall is forgotten once it leaves the window.
struct RecentFrames {
  static constexpr int kCount = 30;   // half a second at 60 frames per second
  uint32_t ms[kCount] = {};
  int filled = 0;                     // entries in use, up to kCount
  int next = 0;                       // where the next duration goes
  uint32_t sum = 0;                   // of the entries in use
};

// ---- whole run
extern int FrameToggle;                  // flips every frame end; 1 = a dropped frame in slow-system mode
extern int MouseX, MouseY;               // pointer captured by the last frame end, canvas pixels
extern int PrevMouseX, PrevMouseY;
extern int LeftClick, RightClick;        // button presses since the previous poll
extern uint32_t LastFrameTime;           // Millis when the previous frame ended
extern double FrameDeadline;             // Millis the pacing waits for
extern int Fps;                          // frames per second over the recent frames
extern RecentFrames FrameTimes;          // durations the frame rate is averaged over
extern int DebugOverlayOn;
extern long long GcCount;
extern int PauseState;                   // 0 front end, 1 in a game, 2 pause menu open
extern uint32_t GameStartTime;

void MakeFrameState();

// Clears the back buffer when clear is 1, then resets the draw counts.
void BeginFrame(int clear);
// Closes the frame; returns the pause menu's result when one was opened, else 0.
int EndFrame(int showPointer);
// The shell's frame end, which EndFrame runs. Until one is set, EndFrame
// only shows the frame.
using FrameEndRoutine = int (*)(int showPointer);
void SetFrameEnd(FrameEndRoutine routine);

// ---- the frame-end arithmetic, on its own for tests
// Adds a frame of frameMs milliseconds; returns the frames per second over
// the frames kept (a window of frames that took no time at all counts as 1 ms).
int NextFps(RecentFrames& recent, uint32_t frameMs);
// The deadline after previous: one frame later, or now when the frame ran
// more than a whole frame late (so a stall is not made up with a burst) or
// the clock wrapped round.
double NextFrameDeadline(double previous, uint32_t now);
