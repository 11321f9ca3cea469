// The clock and sleeping in the browser. The page shows a presented frame,
// and hands over keys and the mouse, only while the program is suspended
// (ASYNCIFY unwinds it to the browser and rewinds it after), so every sleep
// suspends it, and so does every presented frame that no sleep came before,
// and a busy wait that only reads the clock every tenth of a second.
// clock_nanosleep would block the page without ever letting it draw.
#include <emscripten.h>

#include <cstdint>

#include "platform/internal.h"

namespace plat {
using namespace detail;

namespace {
double ClockStartMs = 0;     // the page's clock at start-up; Millis counts from it
double LastSuspendMs = 0;    // when the program last gave the page its turn
bool SuspendedSincePresent = false;
double LastFrameBeganMs = 0;
constexpr double kLongestBusySpellMs = 100;

// Wakes through a message rather than from the timer itself: timers set from
// timers are held to 4 ms or more once they nest, which would stretch every
// 1 ms step of the frame wait; a timer set from a message is not.
EM_ASYNC_JS(void, SuspendFor, (double ms), {
  if (!Module.pogwinWaker) {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const wake = Module.pogwinWake;
      Module.pogwinWake = null;
      if (wake) wake();
    };
    Module.pogwinWaker = channel;
  }
  await new Promise((resolve) => {
    const post = () => {
      Module.pogwinWake = resolve;
      Module.pogwinWaker.port2.postMessage(0);
    };
    if (ms > 0) setTimeout(post, ms);
    else post();
  });
});

void Suspend(double ms) {
  SuspendFor(ms);
  LastSuspendMs = emscripten_get_now();
  SuspendedSincePresent = true;
}
}  // namespace

namespace detail {
void StartClock() {
  ClockStartMs = emscripten_get_now();
  LastSuspendMs = ClockStartMs;
}

// A page that drives the program frame by frame (the browser test) hears
// of every frame before it is drawn, with the milliseconds since the last,
// and may hand it input for that frame there and then.
void BeforeFrameDrawn() {
  const double now = emscripten_get_now();
  const int heard = EM_ASM_INT({
    if (!Module.onFrameBegins) return 0;
    Module.onFrameBegins($0);
    return 1;
  }, LastFrameBeganMs > 0 ? now - LastFrameBeganMs : 0.0);
  LastFrameBeganMs = now;
  // Frames that run late follow each other within a millisecond, where the
  // queue is not pumped again: the frame must still see what it was handed.
  if (heard) PumpAtNextQuery();
}

void AfterFramePresented() {
  if (!SuspendedSincePresent) Suspend(0);
  SuspendedSincePresent = false;
}
}  // namespace detail

uint32_t Millis() {
  double now = emscripten_get_now();
  if (now - LastSuspendMs > kLongestBusySpellMs) {
    Suspend(0);
    now = emscripten_get_now();
  }
  return static_cast<uint32_t>(static_cast<uint64_t>(now - ClockStartMs));
}

void SleepUntil(double millis) {
  const double left = millis + ClockStartMs - emscripten_get_now();
  if (left <= 0 || left > 1000.0) return;
  Suspend(left);
}

void Sleep(int ms) { Suspend(ms > 0 ? ms : 0); }

}  // namespace plat
