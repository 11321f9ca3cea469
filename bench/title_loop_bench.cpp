// The real program's title screen in a real window: start-up as the program
// runs it, then frames of the title loop, each timed with a steady clock,
// and the process's CPU time over those frames. Built into the program's
// folder so start-up finds Files/ beside it.
//
// Options: --frames F (default 600), --backend B (re-open the display on
// that back end after start-up; default: what Setup.ini chose), --xvfb-pid P
// (also report the X server's CPU over the same frames), --as-chosen (keep
// the self-test's slow-system choice, as the program runs, instead of
// presenting every frame: the browser version is measured so).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "app/program.h"
#include "bench/bench_common.h"
#include "display/common_assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "util/game_identity.h"
#include "platform/testing/bench_reference.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace {
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5));
  return v[i];
}

// CPU share of one core over frames that draw only part of a title frame,
// still paced by the frame end, to show where the title frame's CPU goes.
enum Part { FrameEndOnly, Backdrop, PlainBandsBlended, PlainBandsSolid };

// The backdrop's bands in their final colour, straight through SDL.
void PlainBands(bool blend) {
  int brightness = 25;
  for (int i = 0; i <= VirtualHeight; i += 10) {
    ++brightness;
    plat::BenchFillRotatedRect(-100.0f, 3.0f * i, VirtualWidth + 1800.0f, 30.0f, -45.0f,
                               static_cast<int>(brightness * BackdropColour[0]),
                               static_cast<int>(brightness * BackdropColour[1]),
                               static_cast<int>(brightness * BackdropColour[2]), blend);
  }
}

// The backdrop's bands in their final colour in one SDL call, as the
// framework draws them; on the software renderer cut into pieces about as
// long as the framework's, which that renderer needs (see PlainBands' cost).
void PlainBandsInOneCall() {
  std::vector<float> ys;
  std::vector<unsigned char> rgb;
  int brightness = 25;
  for (int i = 0; i <= VirtualHeight; i += 10) {
    ++brightness;
    ys.push_back(3.0f * i);
    for (int c = 0; c < 3; ++c)
      rgb.push_back(static_cast<unsigned char>(std::clamp(static_cast<int>(brightness * BackdropColour[c]), 0, 255)));
  }
  plat::BenchFillRotatedRects(static_cast<int>(ys.size()), -100.0f, ys.data(), VirtualWidth + 1800.0f, 30.0f, -45.0f,
                              rgb.data(), true, std::string(plat::RendererName()) == "software" ? 60.0f : 0.0f);
}

// Frame times (ms, from one frame's return to the next) and CPU of one loop,
// gathered over several blocks of frames.
struct Loop {
  std::vector<double> ms;
  double wall = 0, cpu = 0;
  template <class Frame>
  void Run(int n, Frame frame) {
    frame();   // the first frame of a block only sets its pace
    const double cpu0 = bench::ProcessCpuSeconds();
    const auto begin = bench::Clock::now();
    auto last = begin;
    for (int f = 0; f < n; ++f) {
      frame();
      const auto now = bench::Clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    }
    wall += std::chrono::duration<double>(last - begin).count();
    cpu += bench::ProcessCpuSeconds() - cpu0;
  }
  int Long(double limit) const {
    return static_cast<int>(std::count_if(ms.begin(), ms.end(), [&](double m) { return m > limit; }));
  }
};

// The title's picture through a bare SDL program: clear, the backdrop's
// bands, the pointer, and the same pacing as the frame end.
void PlainTitleFrame(double& deadline) {
  plat::BenchPlainClear();
  PlainBandsInOneCall();
  const int pointer = 63;
  const float x = plat::MouseX() + 12, y = plat::MouseY() + 12, scale = 1.5f, angle = 0;
  plat::BenchDrawPlainFrames(IconsSmooth, 1, &pointer, &x, &y, &scale, &scale, &angle);
  plat::BenchPlainFrameEnd(deadline);
}

double CpuShareOf(int frames, Part part) {
  const double cpu0 = bench::ProcessCpuSeconds();
  const auto begin = bench::Clock::now();
  for (int f = 0; f < frames; ++f) {
    BeginFrame(1);
    if (part == Backdrop) DrawBackdrop();
    if (part == PlainBandsBlended || part == PlainBandsSolid) PlainBands(part == PlainBandsBlended);
    EndFrame(1);
  }
  return 100.0 * (bench::ProcessCpuSeconds() - cpu0) / bench::SecondsSince(begin);
}
}  // namespace

int main(int argc, char** argv) {
  const int frames = std::max(10, bench::IntArg(argc, argv, "--frames", 600));
  const int backend = bench::IntArg(argc, argv, "--backend", -1);
  const int xvfbPid = bench::IntArg(argc, argv, "--xvfb-pid", 0);
  const char* dump = nullptr;   // --dump FILE: every frame time, one a line
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--dump") dump = argv[i + 1];
  if (!plat::Init()) return 1;

  // Start-up to the end of the first title frame. Start-up waits until 2.5 s
  // after the display set-up began, so only what goes beyond that shows.
  const auto startUpBegins = bench::Clock::now();
  StartUp();
  const double startUpSeconds = bench::SecondsSince(startUpBegins);
  Front = FrontEndState{};
  FrontEndFrame();
  const double toFirstFrame = bench::SecondsSince(startUpBegins);
  std::printf("start-up %.2f s, to the end of the first title frame %.2f s; back end %d, renderer %s%s; canvas %dx%d\n",
              startUpSeconds, toFirstFrame, Settings.GfxEngine, plat::RendererName(),
              plat::UsedRendererFallback() ? " (fallback)" : "", VirtualWidth, VirtualHeight);

  // "Apply" on the same back end, step by step: the game's loader is the
  // self-test followed by the game's images, timed apart here.
  GameAssetLoader = bench::TimedGameLoader;
  auto apply = [](const char* what) {
    const auto begin = bench::Clock::now();
    ApplyDisplaySettings();
    const double applied = bench::SecondsSince(begin);
    FrontEndFrame();
    const double firstFrame = bench::SecondsSince(begin) - applied;
    std::printf("%s: %.2f s = self-test %.2f + game images %.3f + the rest of the display set-up %.3f; "
                "first frame after it %.3f s; beyond the self-test %.3f s\n",
                what, applied, bench::SelfTestSeconds, bench::GameImagesSeconds,
                applied - bench::SelfTestSeconds - bench::GameImagesSeconds, firstFrame,
                applied + firstFrame - bench::SelfTestSeconds);
  };
  apply("Apply");
  // The self-test runs inside the wait; one longer than the wait shows here
  // too (its length is on the Apply line).
  std::printf("start-up beyond its 2.5 s wait: %.3f s\n", toFirstFrame - 2.5);
  if (backend >= 0 && backend != Settings.GfxEngine) {
    Settings.GfxEngine = backend;
    apply("Apply to the back end measured");
  }

  // The self-test may have chosen slow-system mode on a loaded machine; it
  // presents every second frame only, which halves what is measured.
  const int chosenSlow = Settings.SlowSystem;
  bool asChosen = false;
  for (int i = 1; i < argc; ++i) asChosen = asChosen || std::string(argv[i]) == "--as-chosen";
  if (!asChosen) Settings.SlowSystem = 0;
  std::printf("self-test chose SlowSystem %d; measured with %s\n", chosenSlow,
              Settings.SlowSystem ? "every second frame presented, as chosen" : "every frame presented");

  // The title loop and the plain-SDL reference take turns in blocks so both
  // meet the same load. Each frame's time is taken at its return, which
  // follows the present with nothing between but bookkeeping.
  Front = FrontEndState{};
  Loop title, plain;
  title.ms.reserve(frames);
  plain.ms.reserve(frames);
  const int block = std::min(frames, 300);
  double plainDeadline = 0;
  const double xcpu0 = bench::OtherProcessCpuSeconds(xvfbPid);
  while (title.ms.size() < static_cast<size_t>(frames) || plain.ms.size() < static_cast<size_t>(frames)) {
    if (title.ms.size() < static_cast<size_t>(frames)) {
      bool quit = false;
      title.Run(block, [&] { quit = FrontEndFrame() != 0; });
      if (quit) break;   // only a quit request ends the loop early
    }
    if (plain.ms.size() < static_cast<size_t>(frames))
      plain.Run(block, [&] { PlainTitleFrame(plainDeadline); });
  }
  const double xcpu1 = bench::OtherProcessCpuSeconds(xvfbPid);

  if (dump)
    if (FILE* f = std::fopen(dump, "w")) {
      std::fprintf(f, "title_ms plain_ms\n");
      for (size_t i = 0; i < std::max(title.ms.size(), plain.ms.size()); ++i)
        std::fprintf(f, "%.3f %.3f\n", i < title.ms.size() ? title.ms[i] : 0.0,
                     i < plain.ms.size() ? plain.ms[i] : 0.0);
      std::fclose(f);
    }
  std::printf("smoothed Fps the frame end computed last: %d\n", Fps);
  if (xcpu0 >= 0 && xcpu1 >= 0)
    std::printf("X server CPU over both loops: %.1f%% of one core\n",
                100.0 * (xcpu1 - xcpu0) / (title.wall + plain.wall));

  auto verdict = [](bool ok) { return ok ? "ok" : "MISSED"; };
  const double p99Title = Percentile(title.ms, 0.99), p99Plain = Percentile(plain.ms, 0.99);
  std::printf("\n| loop | renderer | frames | fps | median frame ms | p99 frame ms | max frame ms | frames > 17.5 ms | CPU %% of one core |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  for (const Loop* l : {&title, &plain})
    std::printf("| %s | %s | %zu | %.2f | %.2f | %.2f | %.2f | %d | %.1f |\n", l == &title ? "title" : "plain SDL",
                plat::RendererName(), l->ms.size(), l->ms.size() / l->wall, Percentile(l->ms, 0.5),
                Percentile(l->ms, 0.99), Percentile(l->ms, 1), l->Long(17.5), 100.0 * l->cpu / l->wall);
  std::printf("goals: fps 59-61 %s; p99 <= plain + 0.5 ms %s; CPU <= 1.2 x plain %s\n",
              verdict(title.ms.size() / title.wall >= 59.0 && title.ms.size() / title.wall <= 61.0),
              verdict(p99Title <= p99Plain + 0.5), verdict(title.cpu / title.wall <= 1.2 * plain.cpu / plain.wall));
  const int part = frames / 2;
  std::printf("CPU %% of one core, paced frames of clear + frame end + nothing: %.1f; DrawBackdrop: %.1f; "
              "the bands through plain SDL, blended: %.1f; not blended: %.1f\n",
              CpuShareOf(part, FrameEndOnly), CpuShareOf(part, Backdrop), CpuShareOf(part, PlainBandsBlended),
              CpuShareOf(part, PlainBandsSolid));
  std::fflush(stdout);
  plat::Shutdown();
  return 0;
}
