// The clock and sleeping: the monotonic clock in a real run, the virtual
// clock in test mode.
#include <cerrno>
#include <time.h>

#include "platform/internal.h"

namespace plat {
using namespace detail;

namespace {
// A read of the virtual clock costs this much, so busy waits that only poll
// the clock still end.
constexpr double kVirtualReadCostMs = 0.01;

double ClockStartMs = 0;   // the monotonic clock at start-up; Millis counts from it

// Milliseconds on the monotonic clock, the one absolute sleeps wait on.
double MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1.0e6;
}
}  // namespace

namespace detail {
void StartClock() { ClockStartMs = MonotonicMs(); }
// The desktop shows a frame as it is presented and takes input meanwhile.
void BeforeFrameDrawn() {}
void AfterFramePresented() {}
}  // namespace detail

uint32_t Millis() {
  if (Run.test.enabled) {
    Run.virtualMs += kVirtualReadCostMs;
    return static_cast<uint32_t>(static_cast<uint64_t>(Run.virtualMs));
  }
  return static_cast<uint32_t>(static_cast<uint64_t>(MonotonicMs() - ClockStartMs));
}

void SleepUntil(double millis) {
  if (Run.test.enabled) {
    if (Run.virtualMs < millis) Run.virtualMs = millis;
    return;
  }
  // Millis counts whole milliseconds of the monotonic clock, so its
  // fractional deadlines map straight onto an absolute sleep.
  const double now = MonotonicMs() - ClockStartMs;
  if (millis <= now || millis - now > 1000.0) return;
  millis += ClockStartMs;
  timespec target{};
  target.tv_sec = static_cast<time_t>(millis / 1000.0);
  target.tv_nsec = static_cast<long>((millis - target.tv_sec * 1000.0) * 1.0e6);
  if (target.tv_nsec >= 1000000000L) target.tv_nsec = 999999999L;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
  }
}

void Sleep(int ms) {
  if (ms < 0) ms = 0;
  if (Run.test.enabled) {
    Run.virtualMs += ms + (ms > 0 ? Run.test.sleepOvershootMs : 0.0);
    return;
  }
  SDL_Delay(static_cast<Uint32>(ms));
}

}  // namespace plat
