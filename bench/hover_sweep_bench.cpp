// The Hiscore page while the pointer sweeps its graph over 50 records of
// four-hour games, each with its replay: every record hovered starts the
// check of its replay (the file read, then its re-simulation a slice a
// frame). The same sweep with a game that keeps no replays is the
// reference: the page's drawing alone. Prints the worst frame, the 99th
// percentile and the mean of both, and what a whole check costs at once
// (what one frame used to take when a record was first hovered). Frames
// run unpaced. Run under an X server (run_bench.sh starts Xvfb).
//
// Options: --backend B (default 0), --runs R (sweeps per path, default 3).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/bench_common.h"
#include "display/common_assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "game_assets.h"
#include "platform/platform.h"
#include "scores/replay_file.h"
#include "scores/score_table.h"
#include "screens/score_display.h"
#include "util/game_identity.h"

namespace {
constexpr int kWidth = 1280, kHeight = 960;
constexpr int kPanelX = 860, kPanelWidth = 415;   // the panel of an 800 x 600 window
constexpr int kRecords = 50;
constexpr int64_t kFirstTimestamp = 64632686400;

// Four hours of a restless player: runs of 1-40 frames of some actions.
InputScript LongGame(std::mt19937& random, int64_t timestamp) {
  static const uint32_t kMasks[] = {0, 1, 2, 2 | 4, 1 | 4, 8, 2 | 8, 1 | 8, 2 | 4 | 8};
  InputScript run;
  run.frames.reserve(MaxScriptFrames);
  while (run.frames.size() < MaxScriptFrames) {
    const size_t length = std::min<size_t>(1 + random() % 40, MaxScriptFrames - run.frames.size());
    run.frames.insert(run.frames.end(), length, kMasks[random() % std::size(kMasks)]);
  }
  SetScriptNote(run, "Level", "1");
  SetScriptNote(run, "Timestamp", std::to_string(timestamp));
  return run;
}

struct Timings {
  double worst = 0, p99 = 0, mean = 0;
};

Timings Summary(std::vector<double> ms) {
  Timings t;
  std::sort(ms.begin(), ms.end());
  t.worst = ms.back();
  t.p99 = ms[ms.size() * 99 / 100];
  for (double m : ms) t.mean += m / ms.size();
  return t;
}

// Where the pointer rests in frame f of the sweep: right to left over the
// graph, a rest at its left end (which scrolls the older records under the
// pointer), then back to the right.
int PointerX(int f) {
  const int right = kWidth - 16, left = kPanelX - 10;
  if (f < 300) return right - (right - left) * f / 300;
  if (f < 600) return left;
  return left + (right - left) * (f - 600) / 300;
}

// Milliseconds of every frame of one sweep.
std::vector<double> Sweep(bool keepsReplays) {
  GameKeepsReplays = keepsReplays;
  MakeScoreDisplay();
  std::vector<double> ms;
  for (int f = 0; f < 900; ++f) {
    const auto begin = bench::Clock::now();
    BeginFrame(1);
    DrawBackdrop();
    MouseX = PointerX(f);
    MouseY = kHeight - 10 - 75;
    DrawScoreTable(LocalScores, kPanelX, kPanelWidth, 0, 0, 0, true);
    FrameDeadline = 0;   // unpaced
    EndFrame(0);
    ms.push_back(bench::SecondsSince(begin) * 1000);
  }
  return ms;
}
}  // namespace

int main(int argc, char** argv) {
  const int backend = bench::IntArg(argc, argv, "--backend", 0);
  const int runs = std::max(1, bench::IntArg(argc, argv, "--runs", 3));
  if (!plat::Init()) return 1;
  MakeProgramTables();
  if (!bench::OpenBackend(backend, kWidth, kHeight)) return 1;
  VirtualWidth = DisplayWidth = kWidth;
  VirtualHeight = DisplayHeight = kHeight;
  if (!bench::LoadGameFiles()) return 1;
  // The replays in a folder of their own, never the program's.
  char folder[] = "/tmp/hover_sweep_XXXXXX";
  if (!mkdtemp(folder) || !plat::ChangeDir(std::string(folder) + "/") || !plat::MakeFolder(ReplayFolderName)) {
    std::printf("no folder for the replays\n");
    return 1;
  }
  std::mt19937 random(264);
  LocalScores.clear();
  size_t bytes = 0;
  InputScript sample;
  for (int i = 0; i < kRecords; ++i) {
    auto record = std::make_shared<Scores>();
    record->Name = "Player " + std::to_string(i + 1);
    record->Score = 1000 + static_cast<int64_t>(random() % 50000);
    record->Timestamp = kFirstTimestamp - 3600 * i;   // newest first
    const InputScript run = LongGame(random, record->Timestamp);
    const std::vector<std::string> lines = InputScriptLines(run, GameActionLetters);
    for (const std::string& line : lines) bytes += line.size() + 2;
    if (!plat::WriteLinesAtomic(ReplayFileName(*record), lines)) {
      std::printf("the replay could not be written\n");
      return 1;
    }
    if (i == 0) sample = run;
    LocalScores.push_back(record);
  }
  std::printf("%d records of %zu frames (four hours) each, replays of %.0f KB on average; a check steps at most %zu "
              "frames a frame, %zu at a time, until %u ms have gone\n",
              kRecords, MaxScriptFrames, bytes / 1024.0 / kRecords, kReplayCheckFrames, kReplayCheckStep,
              static_cast<unsigned>(kReplayCheckBudgetMs));

  // A whole check at once: what the first look used to cost in one frame.
  std::vector<double> whole;
  for (int r = 0; r < runs; ++r) {
    InputScript run;
    const auto begin = bench::Clock::now();
    RunOutcome outcome;
    if (LoadRecordReplay(*LocalScores.front(), GameActionLetters, run) != ReplayState::Ready ||
        !ResimulateRun(run, outcome)) {
      std::printf("the replay does not re-simulate\n");
      return 1;
    }
    whole.push_back(bench::SecondsSince(begin) * 1000);
  }
  std::sort(whole.begin(), whole.end());

  std::printf("| sweep (900 frames, %s) | worst frame ms | p99 ms | mean ms |\n", plat::RendererName());
  std::printf("|---|---|---|---|\n");
  for (int r = 0; r < runs; ++r) {
    const Timings plain = Summary(Sweep(false)), checked = Summary(Sweep(true));
    std::printf("| run %d: no replays (reference) | %.2f | %.2f | %.2f |\n", r + 1, plain.worst, plain.p99,
                plain.mean);
    std::printf("| run %d: replays checked | %.2f | %.2f | %.2f |\n", r + 1, checked.worst, checked.p99,
                checked.mean);
    std::fflush(stdout);
  }
  std::printf("whole check of one record at once (read and re-simulated): median %.0f ms [%.0f-%.0f]\n",
              whole[whole.size() / 2], whole.front(), whole.back());
  for (const auto& record : LocalScores) plat::DeleteFile(ReplayFileName(*record));
  plat::Shutdown();
  return 0;
}
