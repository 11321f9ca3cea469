// Start-up of SDL's modules, the test mode, dates and chance.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "platform/files/file_keeping.h"
#include "platform/internal.h"

namespace plat {
namespace detail {
Runtime Run;
}
using namespace detail;

namespace {
std::mt19937 Rng(12345);
}  // namespace

bool Init(const TestMode* test) {
  if (Run.initialised) return true;
  Run.test = test ? *test : TestMode{};
  if (Run.test.enabled) {
    // Headless: SDL's dummy drivers, joystick events without a focused window.
    if (!Run.test.realWindow) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", Run.test.audioDriver ? Run.test.audioDriver : "dummy", 1);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Run.virtualMs = 100000.0;
    Run.framesPresented = 0;
  }
  StartClock();
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_JOYSTICK) != 0) {
    std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
    return false;
  }
  Run.programFolder.clear();
  Run.programFolder = ProgramFolder();
  ChangeDir(Run.programFolder);
  LoadKeptFiles();
  ResetInput();
  Run.initialised = true;
  // A program that returns from main with its sound open (a tool, a replay
  // checker whose game started its music) closes it here, before OpenAL's
  // own clean-up at exit, which aborts on a device that is still mixing.
  static const bool closesAtExit = std::atexit([] { Shutdown(); }) == 0;
  (void)closesAtExit;
  return true;
}

void Shutdown() {
  if (!Run.initialised) return;
  CloseDisplay();
  CloseAudio();
  SDL_Quit();
  Run.initialised = false;
}

bool InTestMode() { return Run.test.enabled; }

namespace {
std::string FormatNow(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}
}  // namespace

std::string CurrentDate() { return FormatNow("%d %b %Y"); }

std::string CurrentTime() { return FormatNow("%H:%M:%S"); }

void SeedRandom(uint32_t seed) { Rng.seed(seed); }

int RandomInt(int low, int high) {
  if (high < low) std::swap(low, high);
  return std::uniform_int_distribution<int>(low, high)(Rng);
}

}  // namespace plat
