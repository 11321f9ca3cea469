// The engine self-test in a real window on each back end: the capacity it
// finds and how long it takes, side by side with the same search drawing
// its sprites through plain SDL_RenderCopyExF (same backdrop, logos, frame
// end, sprite size, rotation and step rule), in one run.
//
// Options: --runs R (default 1) searches per path and back end.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/program.h"
#include "bench/bench_common.h"
#include "display/common_assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/engine_test.h"
#include "display/frame.h"
#include "platform/platform.h"
#include "platform/testing/bench_reference.h"
#include "settings/settings.h"

namespace {

// The self-test's search with plain SDL sprites: 8 frames a step of 500
// more, counted while the step's mean rate stays at 58 or more.
int PlainCapacity() {
  const float w = static_cast<float>(VirtualWidth), h = static_cast<float>(VirtualHeight);
  std::vector<float> xs(20001), ys(20001), angles(20001);
  int capacity = 0;
  for (int n = 500; n <= 20000; n += 500) {
    const uint32_t start = LastFrameTime;
    for (int frame = 0; frame < 8; ++frame) {
      BeginFrame(1);
      ResetDrawState();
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
      EndFrame(0);
    }
    if (!EngineTestStep(n, StepRate(8, LastFrameTime - start), 60, &capacity)) break;
  }
  return capacity;
}

int Median(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = std::max(1, bench::IntArg(argc, argv, "--runs", 1));
  if (!plat::Init()) return 1;
  StartUp();
  std::printf("| back end | renderer | self-test capacity | plain SDL capacity | ratio | self-test length s | "
              "display set-up s |\n|---|---|---|---|---|---|---|\n");
  for (int backend = 0; backend <= 2; ++backend) {
    std::vector<int> self, plain;
    double testSeconds = 0, setupSeconds = 0;
    for (int r = 0; r < runs; ++r) {
      Settings.GfxEngine = backend;
      Settings.SlowSystem = 0;
      const auto setup = bench::Clock::now();
      ApplyDisplaySettings();
      setupSeconds += bench::SecondsSince(setup);
      const auto begin = bench::Clock::now();
      EngineTest(60, 2);
      testSeconds += bench::SecondsSince(begin);
      self.push_back(EngineTestCapacity);
      Settings.SlowSystem = 0;
      plain.push_back(PlainCapacity());
    }
    const int s = Median(self), p = Median(plain);
    std::printf("| %d | %s | %d | %d | %.2f | %.2f | %.2f |\n", backend, plat::RendererName(), s, p,
                p > 0 ? static_cast<double>(s) / p : 0.0, testSeconds / runs, setupSeconds / runs);
    std::fflush(stdout);
  }
  plat::Shutdown();
  return 0;
}
