// A preload library for timing a program we do not build (SDL's testsprite2)
// the way the benches time ours: it counts the program's SDL_RenderPresent
// calls, and after a warm-up of PRESENT_WARMUP_S seconds (default 1) from the
// first present it times PRESENT_MEASURE_S seconds (default 4) of presents,
// prints "presents per second: R" to stderr and ends the program.
// Usage: LD_PRELOAD=libpresent_counter.so program ...
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;

namespace {
double Seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}
double EnvSeconds(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v ? std::atof(v) : fallback;
}
}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static const double warmup = EnvSeconds("PRESENT_WARMUP_S", 1), measure = EnvSeconds("PRESENT_MEASURE_S", 4);
  static double first = 0, begin = 0;
  static long counted = 0;
  real(renderer);
  const double now = Seconds();
  if (first == 0) first = now;
  if (now - first < warmup) return;
  if (begin == 0) {
    begin = now;
    return;
  }
  ++counted;
  if (now - begin >= measure) {
    std::fprintf(stderr, "presents per second: %.2f\n", counted / (now - begin));
    std::fflush(stderr);
    _exit(0);
  }
}
