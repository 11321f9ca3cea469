// What tests and benchmarks call on the platform, from a library of their
// own (platform_testing) that the shipped program never links: scripted
// input, read-backs of frames, channels and sounds, virtual joysticks, the
// PNG writer for loader fixtures. The test mode itself (plat::TestMode) is
// part of the platform, since its code paths run inside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat {

// Scripted input, to be called from TestMode::script (or between frames).
void TestSetKey(int vk, bool down);
// The keyboard's auto-repeat of a key the script holds down.
void TestRepeatKey(int vk);
void TestSetMouse(float canvasX, float canvasY);
// The pointer at a point of the window, in window pixels, as the window
// system reports a move: no canvas arithmetic on the way in.
void TestSetPointerInWindow(int windowX, int windowY);
void TestSetMouseButton(int button, bool down);
void TestTypeChar(int ch);
void TestRequestClose();
int TestFramesPresented();
// SDL virtual joysticks, read through the same path as real ones. Attaching
// opens the joystick list afresh, so the new joystick is counted; returns its
// port, -1 on failure. Axis values -1..1; the hat as JoystickHat reports it
// (-1 centred, else the nearest eighth of a turn clockwise from up).
int TestAttachJoystick(const std::string& name, int axes, int buttons, int hats);
void TestSetJoystickAxis(int port, int axis, float value);
void TestSetJoystickHat(int port, float hat);
void TestSetJoystickButton(int port, int button, bool down);
// How many times a TrueType face has been rasterised at a size so far.
int TestFontRasterisations();
// How many glyphs have been rendered to pixels so far, in all faces and sizes.
int TestGlyphsRendered();
// Reads one canvas pixel of the last presented frame as 0xRRGGBB.
uint32_t TestReadPixel(int canvasX, int canvasY);
// What a channel was last given, read back from the mixer.
struct ChannelState {
  bool exists = false;      // false for a handle that is not a channel
  int sound = 0;            // the sound last cued on it
  float volume = 0, rate = 0, pan = 0;
  int sampleOffset = 0;     // frames played of the cued sound
  bool cued = false;        // at its start, waiting for ResumeChannel
  bool playing = false;
};
ChannelState TestChannelState(int channel);
// What a loaded sound holds, as the mixer has it.
struct SoundState {
  bool exists = false;
  int channels = 0, bits = 0, rate = 0, frames = 0;
};
SoundState TestSoundState(int sound);
// Sound buffers the mixer holds: loaded ones, and freed ones a channel still plays.
int TestSoundsHeld();

// A PNG in any of the format's layouts, for loader tests (SavePng writes RGBA only).
struct TestPng {
  int width = 0, height = 0;
  int colourType = 6;             // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
  int bitDepth = 8;               // 1, 2, 4, 8 or 16, as the colour type allows
  bool interlaced = false;        // Adam7
  std::vector<uint16_t> samples;  // row-major, every channel of a pixel; palette indices for type 3
  std::vector<uint8_t> palette;   // R, G, B per entry, type 3
  std::vector<uint16_t> tRNS;     // alpha per palette entry, or the one transparent grey / R, G, B
};
bool TestWritePng(const std::string& path, const TestPng& png);

// What a GIF file holds, read back with giflib: the screen's size, every
// image's delay (hundredths of a second), whether it loops forever (the
// NETSCAPE2.0 extension with count 0), and the last image composed over
// the ones before as palette indices.
struct GifInfo {
  bool read = false;
  int width = 0, height = 0;
  std::vector<int> delays;
  bool loops = false;
  std::vector<uint8_t> lastPicture;   // width x height indices
  std::vector<uint8_t> palette;       // R, G, B per entry
};
GifInfo TestReadGif(const std::string& path);

}  // namespace plat
