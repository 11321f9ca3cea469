// The game's busiest frame per render back end: the level with the most
// tiles to draw, played (standing at its start) through the real frame with
// its simulation, drawing and frame end, against a bare SDL program drawing
// the same sprites and texts over the same backdrop. Frames run unpaced so
// the rates compare the work; the ratio framework / plain is the figure of
// merit (goal: at least 0.95). The title screen's frame, unpaced the same
// way, gives the play frame's cost against the title's. Run under an X
// server (run_bench.sh starts Xvfb).
//
// Options: --backend B (only that one), --frames F (frames per timing,
// default 300), --runs R (alternating timings per path, default 3).
#include <algorithm>
#include <cmath>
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
#include "game_assets.h"
#include "level_decoding.h"
#include "play_step.h"
#include "platform/testing/bench_reference.h"
#include "platform/platform.h"

namespace {
constexpr int kWidth = 1280, kHeight = 960;

// The level cell with the most tiles in the drawn rows; 0 when none.
int BusiestLevel() {
  int best = 0, bestTiles = -1;
  for (int cell = 0; cell < 400; ++cell) {
    if (LoadLevelCell(cell)) break;
    int tiles = 0;
    for (int i = 0; i < 14 * 16; ++i) tiles += LevelGrid[i] != 0;
    if (tiles > bestTiles) best = cell, bestTiles = tiles;
  }
  std::printf("busiest level: %d (%d tiles)\n", best + 1, bestTiles);
  return best + 1;
}

// The sprites a bare program would draw for the level as it stands.
struct SpriteList {
  std::vector<int> frames;
  std::vector<float> xs, ys, sx, sy, angles;
  void Add(int frame, float left, float top, float scaleX, float angle) {
    frames.push_back(frame);
    xs.push_back(left + 32);
    ys.push_back(top + 32);
    sx.push_back(scaleX);
    sy.push_back(4);
    angles.push_back(angle);
  }
};

SpriteList PlainSprites(int swing, int cycleA, int cycleB) {
  SpriteList l;
  const int fx = kWidth / 2 - 512, fy = kHeight / 2 - 448;
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 14; ++r) l.Add(24, fx + 64.0f * c, fy + 64.0f * r, 4, 0);
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 14; ++r) {
      const int t = LevelGrid[r * 16 + c];
      const float x = fx + 64.0f * c, y = fy + 64.0f * r;
      if ((t > 0 && t < 40 && (t < 30 || t > 33)) || (t > 80 && t < 90)) l.Add(t - 1, x, y, 4, 0);
      if (t == 41) l.Add((cycleA + 6 * c + r) % 32 / 2 + 40, x, y, 4, 0);
      if (t == 61) l.Add((cycleB + 6 * c + r) % 48 / 8 + 60, x, y, 4, 0);
      if (t >= 30 && t <= 33) {
        const int speed = t <= 31 ? 1 : 2;
        const float off = std::trunc(64 * std::sin(speed * swing * M_PI / 180.0));
        const bool vertical = t == 30 || t == 32;
        l.Add(t - 1, vertical ? x : x + off, vertical ? y + off : y, 4, (speed == 1 ? 4.0f : 2.0f) * swing);
      }
    }
  l.Add(0, fx + 4.0f * PlayerX, fy + 4.0f * PlayerY, 4, 0);
  return l;
}

// The backdrop's bands are the framework's in both paths: drawn whole through
// SDL_RenderGeometry they cost the software renderer ten times as much (it
// tests every pixel of a long band's bounding box), which would measure the
// band cutting rather than the game's frame.
void PlainFrame(int frame) {
  plat::ClearScreen();
  DrawBackdrop();
  const SpriteList l = PlainSprites(frame * 4 % 1440, frame % 32, frame % 48);
  plat::BenchDrawPlainFrames(GameSprites, static_cast<int>(l.frames.size()), l.frames.data(), l.xs.data(),
                             l.ys.data(), l.sx.data(), l.sy.data(), l.angles.data());
  plat::BenchDrawPlainText(0, "Score : 0", 40, 400);
  plat::BenchDrawPlainText(0, "Lives : 20", 1200, 400);
  plat::PresentFrame();
}

enum class Path { Play, PlainPlay, Title };

// Frames per second over `frames` frames of one path.
double Rate(Path path, int frames, int level) {
  StartGameHeadless(level);
  Front = FrontEndState{};
  const int deathsBefore = DeathCount;
  const auto begin = bench::Clock::now();
  for (int f = 0; f < frames; ++f) {
    FrameDeadline = 0;   // unpaced: the frame end finds itself late and does not wait
    if (path == Path::Play) PlayShownFrame();
    if (path == Path::PlainPlay) PlainFrame(f);
    if (path == Path::Title) FrontEndFrame();
  }
  const double seconds = bench::SecondsSince(begin);
  if (DeathCount != deathsBefore) std::printf("  (the player died during the timing: figures are off)\n");
  return frames / seconds;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  const int only = bench::IntArg(argc, argv, "--backend", -1);
  const int frames = std::max(30, bench::IntArg(argc, argv, "--frames", 300));
  const int runs = std::max(1, bench::IntArg(argc, argv, "--runs", 3));
  if (!plat::Init()) return 1;
  MakeProgramTables();
  std::printf("| back end | renderer | level | fps framework | fps plain SDL | framework / plain | fps title | "
              "play frame cost / title frame cost |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (int backend = 0; backend <= 2; ++backend) {
    if (only >= 0 && backend != only) continue;
    plat::CloseDisplay();
    if (!bench::OpenBackend(backend, kWidth, kHeight)) continue;
    VirtualWidth = kWidth;
    VirtualHeight = kHeight;
    DisplayWidth = kWidth;
    DisplayHeight = kHeight;
    if (!bench::LoadGameFiles()) return 1;
    const int level = BusiestLevel();
    std::vector<double> fw, plain, title;
    for (Path p : {Path::Play, Path::PlainPlay, Path::Title}) Rate(p, 30, level);   // warm-up
    for (int r = 0; r < runs; ++r) {
      fw.push_back(Rate(Path::Play, frames, level));
      plain.push_back(Rate(Path::PlainPlay, frames, level));
      title.push_back(Rate(Path::Title, frames, level));
    }
    const double a = Median(fw), b = Median(plain), t = Median(title);
    std::printf("| %d | %s%s | %d | %.1f [%.1f-%.1f] | %.1f [%.1f-%.1f] | %.2f | %.1f [%.1f-%.1f] | %.2f |\n", backend,
                plat::RendererName(), plat::UsedRendererFallback() ? " (fallback)" : "", level, a,
                *std::min_element(fw.begin(), fw.end()), *std::max_element(fw.begin(), fw.end()), b,
                *std::min_element(plain.begin(), plain.end()), *std::max_element(plain.begin(), plain.end()),
                a / b, t, *std::min_element(title.begin(), title.end()), *std::max_element(title.begin(), title.end()),
                t / a);
    std::fflush(stdout);
  }
  plat::Shutdown();
  return 0;
}
