// The engine self-test in a real window on each back end: the capacity it
// finds and how long it takes, side by side in one run with
//  - the same search drawing its sprites through plain SDL_RenderCopyExF
//    (same backdrop, logos, frame end, sprite size, rotation and step rule);
//  - the same search drawing SDL's testsprite2 scene through the framework
//    (a cleared window and unrotated 32 x 32 sprites: testsprite2 cannot
//    rotate), and testsprite2 itself (bench/testsprite2_capacity.sh, when
//    --testsprite2 names the script and the package is installed; the
//    present counter it preloads is built beside this bench).
//
// Options: --runs R (default 1) searches per path and back end;
// --backend B (only that back end); --testsprite2 SCRIPT.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/bench_common.h"
#include "display/common_assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/engine_test.h"
#include "display/frame.h"
#include "util/game_identity.h"
#include "platform/platform.h"
#include "platform/testing/bench_reference.h"
#include "settings/settings.h"

namespace {

enum class Path { PlainSelfTestScene, FrameworkTestSpriteScene };

// testsprite2's scene through the framework: count unrotated 16 x 16
// sprites at scale 2 at random places.
void DrawUnrotatedSprites(int count) {
  SetDrawScale(2.0f);
  for (int i = 0; i < count; ++i)
    plat::DrawImage(IconsCrisp, static_cast<float>(plat::RandomInt(1, VirtualWidth)),
                    static_cast<float>(plat::RandomInt(1, VirtualHeight)), 0);
  ResetDrawState();
}

// The self-test's search (8 frames a step of 500 more, counted while the
// step's mean rate stays at 58 or more) with other drawing per frame.
int Capacity(Path path) {
  const float w = static_cast<float>(VirtualWidth), h = static_cast<float>(VirtualHeight);
  std::vector<float> xs(20001), ys(20001), angles(20001);
  int capacity = 0;
  for (int n = 500; n <= 20000; n += 500) {
    const uint32_t start = LastFrameTime;
    for (int frame = 0; frame < 8; ++frame) {
      BeginFrame(1);
      ResetDrawState();
      if (path == Path::PlainSelfTestScene) {
        DrawBackdrop();
        SetDrawScale(1.5f);
        plat::DrawImage(LogoImage, w * 0.3f, h * 0.3f);
        plat::DrawImage(SiteLogoImage, w * 0.7f, h * 0.7f);
        SetDrawScale(1.0f);
        for (int i = 0; i <= n; ++i) {
          angles[i] = static_cast<float>(plat::RandomInt(1, 360));
          xs[i] = static_cast<float>(plat::RandomInt(1, VirtualWidth));
          ys[i] = static_cast<float>(plat::RandomInt(1, VirtualHeight));
        }
        plat::BenchDrawPlainSprites(IconsCrisp, n + 1, xs.data(), ys.data(), angles.data(), 2.0f);
      } else {
        DrawUnrotatedSprites(n + 1);   // n + 1, as the self-test draws
      }
      EndFrame(0);
    }
    if (!EngineTestStep(n, StepRate(8, LastFrameTime - start), 60, &capacity)) break;
  }
  return capacity;
}

// testsprite2's scene through the framework measured as the script measures
// testsprite2: unpaced frames, 1 s of warm-up then 3 s counted, the largest
// multiple of 500 holding 58 fps by bisection. The self-test's rule (8 frames
// a step, stop at the first step that misses) stops early on any one slow
// frame; this compares the drawing alone.
double SteadyRate(int n) {
  auto frames = [n](double seconds) {
    int count = 0;
    const auto begin = bench::Clock::now();
    while (bench::SecondsSince(begin) < seconds) {
      BeginFrame(1);
      ResetDrawState();
      DrawUnrotatedSprites(n);
      FrameDeadline = 0;   // unpaced, as testsprite2 runs
      EndFrame(0);
      ++count;
    }
    return count / bench::SecondsSince(begin);
  };
  frames(1.0);
  return frames(3.0);
}

int SteadyCapacity() {
  int lo = 0, hi = 41;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (SteadyRate(mid * 500) >= 58 ? lo : hi) = mid;
  }
  return lo * 500;
}

// testsprite2's capacity on the renderer through the script, or -1.
int TestSprite2Capacity(const char* script, const char* renderer, const std::string& counter) {
  if (!script) return -1;
  const std::string command = std::string(script) + " " + renderer + " " + counter + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char name[64] = {};
  int count = -1;
  if (std::fscanf(p, "%63s %d", name, &count) != 2) count = -1;
  pclose(p);
  return count;
}

int Median(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = std::max(1, bench::IntArg(argc, argv, "--runs", 1));
  const int only = bench::IntArg(argc, argv, "--backend", -1);
  const char* testsprite2 = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--testsprite2") == 0) testsprite2 = argv[i + 1];
  if (!plat::Init()) return 1;
  // Built beside this bench, in the program's folder (start-up changes the current folder).
  const std::string counter = plat::ProgramFolder() + "libpresent_counter.so";
  StartUp();
  GameAssetLoader = bench::TimedGameLoader;
  std::printf("| back end | renderer | self-test capacity | plain SDL, same scene | self-test / plain | testsprite2 | "
              "self-test / testsprite2 | framework, testsprite2's scene | that / testsprite2 | the same, measured as testsprite2 | "
              "that / testsprite2 | self-test length s | display set-up with its self-test s |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  auto ratio = [](int a, int b) { return b > 0 ? static_cast<double>(a) / b : 0.0; };
  for (int backend = 0; backend <= 2; ++backend) {
    if (only >= 0 && backend != only) continue;
    std::vector<int> self, plain, scene, steady, sprite2;
    double testSeconds = 0, setupSeconds = 0;
    for (int r = 0; r < runs; ++r) {
      Settings.GfxEngine = backend;
      Settings.SlowSystem = 0;
      const auto setup = bench::Clock::now();
      ApplyDisplaySettings();   // runs the self-test, timed by the loader
      setupSeconds += bench::SecondsSince(setup);
      testSeconds += bench::SelfTestSeconds;
      self.push_back(EngineTestCapacity);
      Settings.SlowSystem = 0;
      plain.push_back(Capacity(Path::PlainSelfTestScene));
      scene.push_back(Capacity(Path::FrameworkTestSpriteScene));
      steady.push_back(SteadyCapacity());
      sprite2.push_back(TestSprite2Capacity(testsprite2, plat::RendererName(), counter));
    }
    const int s = Median(self), p = Median(plain), f = Median(scene), d = Median(steady), t = Median(sprite2);
    auto against = [&](int a) {
      char text[16] = "-";
      if (t > 0) std::snprintf(text, sizeof text, "%.2f", ratio(a, t));
      return std::string(text);
    };
    std::printf("| %d | %s | %d | %d | %.2f | %s | %s | %d | %s | %d | %s | %.2f | %.2f |\n", backend,
                plat::RendererName(), s, p, ratio(s, p), t >= 0 ? std::to_string(t).c_str() : "not run",
                against(s).c_str(), f, against(f).c_str(), d, against(d).c_str(), testSeconds / runs,
                setupSeconds / runs);
    std::fflush(stdout);
  }
  plat::Shutdown();
  return 0;
}
