// F10: the last 10 seconds of shown frames saved as an animated GIF in
// Files/, named like the screenshots with "Clip" in place of "Screenshot".
// Every shown frame end offers its frame at the screenshot's point (the
// scene and the score pop-ups, before the settings panel, overlay, pointer
// and notices); one in three is kept, at 20 a second, and in slow-system
// mode, which shows 30 a second, every one: the frame's drawing
// drawn again small on the CPU (300 pixels high), dithered into 252 colours
// (display/clip_palette.h), held as its change from the frame kept before
// it (display/clip_ring.h), so keeping asks nothing of the GPU and, at the
// title or in play, takes a few megabytes.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t ClipLengthMs = 10000;
inline constexpr int ClipFramesKept = 300;   // 10 s at 30 frames a second, slow-system mode's
inline constexpr int ClipHeight = 300;

// Frames are kept from the start; off, nothing of it costs time (the bench
// compares the two). Takes effect from the next frame's clear.
void SetClipCapture(bool on);

// The frame end's offer of the frame being ended, at the point where it
// holds what the clip shows: chosen when it is the third shown frame since
// the last one kept, or the one nearest 50 ms after it; every one when
// everyFrame (slow-system mode's 30 a second: choosing by the clock there
// kept one in two whenever a frame came a little early).
void OfferClipFrame(bool everyFrame);
// Starts the small copy of the frame chosen at its offer: called once the
// frame is shown, so that a worker draws the copy while the next frame is
// made (and the renderer is idle); the copy is kept when the next starts.
void KeepOfferedClipFrame();
// Keeps the picture about to be shown now, whatever the count: for a
// picture that stays on screen without frame ends (a level screen).
void KeepClipPicture();
// Saves the kept frames of the last 10 seconds, with a message on screen
// while it writes, the screenshot's log lines and a "Saved Clip" or "Clip
// Not Saved" notice. The current folder is the game's folder afterwards.
void SaveClip();

// The clip's size for the canvas: 300 high, as wide as the canvas's shape
// asks but at least 400.
void ClipSize(int canvasWidth, int canvasHeight, int& width, int& height);
// Frames kept now, and the bytes their pictures hold.
int ClipFramesHeld();
size_t ClipMemoryBytes();
// Drops every kept frame (a new display, or a test's fresh start).
void ForgetClipFrames();
