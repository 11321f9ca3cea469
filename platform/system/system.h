// The run itself: starting and ending the platform, the test mode, the
// process end, the clock, chance and heap figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

struct DisplayMode {
  int width = 0, height = 0, depth = 0, refresh = 0;
};

// Test mode: the real code paths, headless and deterministic. Never used by
// the shipped program.
struct TestMode {
  bool enabled = false;
  std::string programFolder;           // taken as the folder that holds the program
  int frameCostMs = 16;                // virtual time each presented frame costs
  // The modelled machine draws this many quads within frameCostMs; a frame
  // with more takes a frame's time (1000/60 ms) per this many, so a frame
  // of thousands of sprites runs late and the engine self-test stops early,
  // as on a real machine. 0: drawing costs no time.
  int quadsPerFrame = 3200;
  std::function<int()> frameCost;      // when set, overrides frameCostMs (may read DrawCallsThisFrame)
  std::function<void()> script;        // runs at every input pump: set input with the Test* calls (platform/testing/testing.h)
  std::vector<DisplayMode> modes;      // when not empty, replaces the machine's mode list
  const char* audioDriver = "dummy";   // SDL audio driver the test wants ("dummy" or "disk")
  bool keepFrames = false;             // copy every presented frame for TestReadPixel (platform/testing/testing.h)
  unsigned failingBackends = 0;        // bit b set: back end b opens no display, as with no window system
  bool realWindow = false;             // a real window on the desktop (dev tools to watch), not SDL's dummy video
  double sleepOvershootMs = 0;         // a relative sleep lasts this much longer than asked, as a real timer's do
};

// Starts SDL's modules. With a test mode: dummy video, software renderer,
// virtual clock, scripted input, captured process end.
bool Init(const TestMode* test = nullptr);
// Ends the run: closes the display and SDL. Used by tests between runs.
void Shutdown();
bool InTestMode();

// Ends the program with the code. In test mode it unwinds to the harness
// by throwing ProcessEnded instead.
struct ProcessEnded {
  int code;
};
[[noreturn]] void EndProcess(int code);


uint32_t Millis();            // milliseconds of the monotonic clock, wrapping at 2^32
void Sleep(int ms);
// Sleeps until Millis would read the (fractional) time given; at once when it has passed.
void SleepUntil(double millis);
std::string CurrentDate();    // "11 Dec 2026"
std::string CurrentTime();    // "07:50:54"
void SeedRandom(uint32_t seed);
int RandomInt(int low, int high);   // inclusive
// Bytes from the machine's own random source, fit for secrets (the kernel's
// on the desktop, the browser's crypto in a page); false when it gives none.
bool SecureRandomBytes(void* out, size_t count);
long long HeapBytesInUse();   // bytes the process has allocated and not freed
long long HeapFreeChunks();   // free chunks the heap holds for reuse

}  // namespace plat
