// What keeping frames for F10's clips costs play: the same frames of play
// (a shipped level's input, through the real shown frame with its frame
// end) timed with the clip's capture on and off, in alternating blocks in
// one process; the memory the kept frames hold once the 10 s ring is full;
// how long saving a full clip keeps play waiting (a message is shown while
// it does) and how big the file is. Frames run unpaced, so the difference
// is the capture's own work; at 60 frames a second one frame in three is
// kept, as here. Run under an X server (run_bench.sh starts Xvfb).
//
// Options: --backend B (only that one), --width W --height H (the window,
// default 1280 x 960; the canvas is always 1280 x 960), --runs R (blocks
// per path, default 5).
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/bench_common.h"
#include "display/clip.h"
#include "display/common_assets.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "game.h"
#include "game_assets.h"
#include "game_state.h"
#include "play_step.h"
#include "platform/platform.h"
#include "stored_runs.h"
#include "util/game_identity.h"
#include "util/input_script.h"

namespace {
constexpr int kCanvasW = 1280, kCanvasH = 960;

struct Demo {
  int level = 0;
  InputScript input;
};

// The longest shipped level input, the scene moving all the way.
Demo LongestDemo() {
  Demo best;
  const std::vector<std::string> names = plat::ListFiles("demos/", ".keys");
  for (size_t i = 0; i < names.size(); ++i) {
    InputScript input;
    if (ReadInputScriptFile("demos/" + names[i], ActionLetters, input) &&
        input.frames.size() > best.input.frames.size())
      best = Demo{static_cast<int>(i) + 1, input};
  }
  return best;
}

// Milliseconds per frame over the level's input (its last frame, which
// takes the exit and shows a level screen, left out).
double MsPerFrame(const Demo& demo, bool capture) {
  SetClipCapture(capture);
  StartGameHeadless(demo.level);
  const size_t frames = demo.input.frames.size() - 1;
  const auto begin = bench::Clock::now();
  for (size_t f = 0; f < frames; ++f) {
    FrameDeadline = 0;   // unpaced: the frame end finds itself late and does not wait
    PlayShownFrame(HeldOfMask(demo.input.frames[f]));
  }
  return bench::SecondsSince(begin) * 1000.0 / static_cast<double>(frames);
}

// The same frames with the capture turned on and off every kStretch frames,
// each frame timed: a busy machine's swings then fall on both sides alike,
// where whole blocks of a level differ by a millisecond a frame. Each pass
// swaps which stretches capture, so both sides play every frame equally.
constexpr size_t kStretch = 30;   // a multiple of 3: the capture keeps one frame in three
struct Interleaved {
  double on = 0, off = 0;   // summed ms
  double onSq = 0, offSq = 0;
  long onFrames = 0, offFrames = 0;
  void Add(bool capture, double ms) {
    (capture ? on : off) += ms;
    (capture ? onSq : offSq) += ms * ms;
    ++(capture ? onFrames : offFrames);
  }
  double Mean(bool capture) const { return capture ? on / onFrames : off / offFrames; }
  // Two standard errors of the difference of the means.
  double Margin() const {
    const double vOn = onSq / onFrames - Mean(true) * Mean(true);
    const double vOff = offSq / offFrames - Mean(false) * Mean(false);
    return 2.0 * std::sqrt(vOn / onFrames + vOff / offFrames);
  }
};

void InterleavedPass(const Demo& demo, int pass, Interleaved& into) {
  StartGameHeadless(demo.level);
  const size_t frames = demo.input.frames.size() - 1;
  for (size_t f = 0; f < frames; ++f) {
    const bool capture = ((f / kStretch) + static_cast<size_t>(pass)) % 2 == 0;
    SetClipCapture(capture);
    FrameDeadline = 0;
    const auto begin = bench::Clock::now();
    PlayShownFrame(HeldOfMask(demo.input.frames[f]));
    into.Add(capture, bench::SecondsSince(begin) * 1000.0);
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

long FileBytes(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}
}  // namespace

int main(int argc, char** argv) {
  const int only = bench::IntArg(argc, argv, "--backend", -1);
  const int width = bench::IntArg(argc, argv, "--width", kCanvasW);
  const int height = bench::IntArg(argc, argv, "--height", kCanvasH);
  const int runs = std::max(1, bench::IntArg(argc, argv, "--runs", 5));
  if (!plat::Init()) return 1;
  MakeProgramTables();
  std::printf("| back end | renderer | window | frames per block | ms/frame off | ms/frame on | on - off ms | "
              "interleaved on - off ms | one capture ms | kept frames | kept MB | clip size | save ms | GIF MB (10 s) |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (int backend = 0; backend <= 2; ++backend) {
    if (only >= 0 && backend != only) continue;
    plat::CloseDisplay();
    plat::SelectGraphicsDriver(backend);
    if (!plat::OpenDisplay(width, height, 0, 60)) {
      std::printf("backend %d: the display did not open\n", backend);
      continue;
    }
    plat::SetVirtualResolution(kCanvasW, kCanvasH);
    VirtualWidth = kCanvasW, VirtualHeight = kCanvasH;
    DisplayWidth = width, DisplayHeight = height;
    if (!bench::LoadGameFiles()) return 1;
    const Demo demo = LongestDemo();
    if (demo.level == 0) {
      std::printf("no level inputs in demos/: build the game's files first\n");
      return 1;
    }
    ForgetClipFrames();
    MsPerFrame(demo, true);   // warm-up, and the ring's memory is made
    MsPerFrame(demo, false);
    std::vector<double> off, on;
    for (int r = 0; r < runs; ++r) {
      off.push_back(MsPerFrame(demo, false));
      on.push_back(MsPerFrame(demo, true));
    }
    Interleaved mixed;
    for (int pass = 0; pass < 2 * runs; ++pass) InterleavedPass(demo, pass, mixed);
    // Fill the ring as 10 s of play at 60 frames a second would.
    SetClipCapture(true);
    while (ClipFramesHeld() < ClipFramesKept) MsPerFrame(demo, true);
    const double keptMb = ClipMemoryBytes() / 1048576.0;
    // One capture on its own: a frame drawn, then kept 30 times.
    PlayShownFrame(HeldOfMask(0));
    const auto captureBegin = bench::Clock::now();
    for (int i = 0; i < 30; ++i) KeepClipPicture();
    const double captureMs = bench::SecondsSince(captureBegin) * 1000.0 / 30;
    int clipW = 0, clipH = 0;
    ClipSize(kCanvasW, kCanvasH, clipW, clipH);

    const std::vector<std::string> before = plat::ListFiles(FilesFolder(), ".gif");
    const auto saveBegin = bench::Clock::now();
    SaveClip();
    const double saveMs = bench::SecondsSince(saveBegin) * 1000.0;
    long gifBytes = -1;
    for (const std::string& name : plat::ListFiles(FilesFolder(), ".gif"))
      if (std::find(before.begin(), before.end(), name) == before.end()) {
        gifBytes = FileBytes(FilesFolder() + name);
        plat::DeleteFile(FilesFolder() + name);
      }
    const double a = Median(off), b = Median(on);
    std::printf("| %d | %s%s | %dx%d | %zu | %.3f [%.3f-%.3f] | %.3f [%.3f-%.3f] | %+.3f | %+.3f ± %.3f (%ld frames each) | %.2f | %d | %.1f | %dx%d | %.0f | %.2f |\n",
                backend, plat::RendererName(), plat::UsedRendererFallback() ? " (fallback)" : "", width, height,
                demo.input.frames.size() - 1, a, *std::min_element(off.begin(), off.end()),
                *std::max_element(off.begin(), off.end()), b, *std::min_element(on.begin(), on.end()),
                *std::max_element(on.begin(), on.end()), b - a, mixed.Mean(true) - mixed.Mean(false), mixed.Margin(),
                mixed.onFrames, captureMs, ClipFramesHeld(), keptMb, clipW, clipH, saveMs,
                gifBytes / 1048576.0);
    std::fflush(stdout);
  }
  plat::Shutdown();
  return 0;
}
