// level_solver MAP...
// A dev tool, built with the tests and never shipped: finds an input script
// that completes each level with no death, by a best-first search over held
// actions through the game's own headless frame, and writes it beside the
// map (NAME.keys).
//
// Every script has the same shape, so that a level plays the same whether
// it is started alone or reached through the previous level's exit: a hop
// in place (which puts the gravity counter in step), the searched path to a
// standstill beside the exit, a wait that makes the script's length a whole
// number of swing periods (90 frames), and a walk into the exit that ends
// with no key held and the player stopped. The search also keeps clear of
// every frame of the pulsing hazard, whose phase a whole game does not fix.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <queue>
#include <sstream>
#include <unordered_set>

#include "app/program.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "util/game_identity.h"
#include "game.h"
#include "game_state.h"
#include "play_step.h"
#include "platform/platform.h"
#include "tests/harness.h"
#include "tests/level_scripts.h"
#include "tools/level_map.h"

namespace {

constexpr int kMacro = 4;          // frames each searched choice is held
constexpr int kSwingPeriod = 90;   // frames after which every hazard swings the same
constexpr int kMaxNodes = 400000;

std::vector<HeldActions> HopInPlace() {
  std::vector<HeldActions> frames(3);
  frames.push_back(levelset::HeldOf("J"));
  frames.resize(frames.size() + 30);
  return frames;
}

struct Snapshot {
  int v[20];
  std::vector<uint32_t> cells;   // index << 16 | tile << 8 | timer, where they differ from the level
};
std::vector<int> BaseGrid;

int* Values[20] = {&PlayerX, &PlayerY, &PlayerAnim, &SpeedX, &SpeedY, &Facing, &GravityTick,
                   &JumpWindow, &JumpHeld, &DeathTimer, &PickupsNow, &PickupsBefore, &SwingPhase,
                   &CycleA, &CycleB, &GameState, &Lives, &LevelNumber, &DeathCount, &CurrentScore};

Snapshot Save() {
  Snapshot s;
  for (int i = 0; i < 20; ++i) s.v[i] = *Values[i];
  for (int i = 0; i < 256; ++i)
    if (LevelGrid[i] != BaseGrid[i] || TileTimers[i] != 0)
      s.cells.push_back(uint32_t(i) << 16 | uint32_t(LevelGrid[i]) << 8 | uint32_t(TileTimers[i]));
  return s;
}
void Restore(const Snapshot& s) {
  for (int i = 0; i < 20; ++i) *Values[i] = s.v[i];
  for (int i = 0; i < 256; ++i) LevelGrid[i] = BaseGrid[i], TileTimers[i] = 0;
  for (uint32_t c : s.cells) LevelGrid[c >> 16] = int(c >> 8 & 255), TileTimers[c >> 16] = int(c & 255);
}

int GemsLeft() {
  int n = 0;
  for (int i = 0; i < 224; ++i) n += LevelGrid[i] == 26;
  return n;
}

// True when the player overlaps any frame of a pulsing hazard.
bool NearSpikes() {
  const int frame = PlayerAnim / 3;
  for (int i = 0; i < 224; ++i) {
    if (LevelGrid[i] != 61) continue;
    for (int f = 60; f <= 65; ++f)
      if (plat::ImagesOverlap(GameSprites, frame, 4.0f * PlayerX + 32, 4.0f * PlayerY + 32, 4, 4, 0, GameSprites, f,
                              64.0f * (i % 16) + 32, 64.0f * (i / 16) + 32, 4, 4, 0))
        return true;
  }
  return false;
}

struct Node {
  int parent, action, g;
  Snapshot s;
};

const char* kChoices[] = {"-", "J", "L", "LJ", "R", "RJ", "LZ", "LZJ", "RZ", "RZJ"};

bool Solve(const std::string& mapPath) {
  std::ifstream in(mapPath);
  std::stringstream text;
  text << in.rdbuf();
  tools::LevelMap map;
  std::string error;
  if (!in || !tools::ParseLevelMap(text.str(), mapPath, map, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  std::vector<uint8_t> rgba = tools::RenderLevelSheet({map});
  LevelImages = plat::CreateImage(320, 320, rgba.data(), false, 16, 16);
  const size_t exitAt = map.tiles.find('E');
  const int exitCol = int(exitAt % 16), exitRow = int(exitAt / 16);
  const bool swings = map.tiles.find_first_of("VHvh") != std::string::npos;

  StartGameHeadless(1);
  BaseGrid.assign(LevelGrid.begin(), LevelGrid.begin() + 256);
  const std::vector<HeldActions> hop = HopInPlace();
  for (const HeldActions& h : hop) StepPlay(h);
  if (DeathCount) {
    std::fprintf(stderr, "%s: the start is not safe\n", mapPath.c_str());
    return false;
  }

  auto heuristic = [&] {
    const int cx = PlayerX + 8, cy = PlayerY + 8;
    int best = 1 << 30, gems = 0;
    for (int i = 0; i < 224; ++i) {
      if (LevelGrid[i] != 26) continue;
      ++gems;
      best = std::min(best, std::abs(cx - (16 * (i % 16) + 8)) + 2 * std::abs(cy - (16 * (i / 16) + 8)));
    }
    if (gems) return 400 * gems + best;
    return std::abs(cx - (16 * exitCol + 8)) + 2 * std::abs(PlayerY - 16 * exitRow);
  };
  auto key = [&](int g) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t x) { h = (h ^ x) * 1099511628211ull; };
    for (int i = 0; i < 9; ++i) mix(uint64_t(uint32_t(*Values[i])));
    mix(Facing >= 0);
    for (int i = 0; i < 256; ++i) mix(uint64_t(LevelGrid[i] * 16 + TileTimers[i]));
    mix(swings ? uint64_t(g % kSwingPeriod) : 0);
    return h;
  };
  std::vector<Node> nodes;
  nodes.push_back({-1, -1, int(hop.size()), Save()});
  using Entry = std::pair<int, int>;   // priority, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  open.push({3 * heuristic(), 0});
  std::unordered_set<uint64_t> seen{key(int(hop.size()))};

  auto pathTo = [&](int n) {
    std::vector<HeldActions> frames;
    for (; nodes[size_t(n)].parent >= 0; n = nodes[size_t(n)].parent)
      frames.insert(frames.begin(), kMacro, levelset::HeldOf(kChoices[nodes[size_t(n)].action]));
    frames.insert(frames.begin(), hop.begin(), hop.end());
    return frames;
  };

  while (!open.empty() && nodes.size() < size_t(kMaxNodes)) {
    const int n = open.top().second;
    open.pop();
    const Node node = nodes[size_t(n)];
    Restore(node.s);
    const int col = (PlayerX + 8) / 16;
    if (GemsLeft() == 0 && SpeedX == 0 && SpeedY == 0 && PlayerY == 16 * exitRow &&
        (col == exitCol - 1 || col == exitCol + 1)) {
      const bool right = col < exitCol;
      const int walk = right ? 16 * exitCol - (PlayerX + 8) : PlayerX + 8 - (16 * exitCol + 15);
      for (int extra = 0; extra < 2 * kSwingPeriod; extra += kSwingPeriod) {
        std::vector<HeldActions> frames = pathTo(n);
        const int wait = ((-(int(frames.size()) + walk + 1)) % kSwingPeriod + kSwingPeriod) % kSwingPeriod + extra;
        frames.resize(frames.size() + size_t(wait));
        frames.insert(frames.end(), size_t(walk), levelset::HeldOf(right ? "R" : "L"));
        frames.push_back(HeldActions{});
        StartGameHeadless(1);
        size_t played = 0;
        while (played < frames.size() && GameState == 0 && DeathCount == 0) StepPlay(frames[played++]);
        if (played == frames.size() && GameState == 993 && DeathCount == 0 && SpeedX == 0) {
          std::ofstream(levelset::ScriptPathOf(mapPath)) << levelset::ScriptText(frames);
          std::printf("%s: %zu frames, %zu nodes searched\n", mapPath.c_str(), frames.size(), nodes.size());
          return true;
        }
      }
      Restore(node.s);
    }
    for (int a = 0; a < 10; ++a) {
      Restore(node.s);
      const HeldActions held = levelset::HeldOf(kChoices[a]);
      bool ok = true;
      for (int k = 0; k < kMacro && ok; ++k) {
        StepPlay(held);
        ok = DeathCount == 0 && GameState == 0 && !NearSpikes();
      }
      if (!ok) continue;
      const int g = node.g + kMacro;
      if (!seen.insert(key(g)).second) continue;
      nodes.push_back({n, a, g, Save()});
      open.push({g + 3 * heuristic(), int(nodes.size()) - 1});
    }
  }
  std::fprintf(stderr, "%s: no script found (%zu nodes)\n", mapPath.c_str(), nodes.size());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The platform moves into its program folder: keep the maps' own paths.
  std::vector<std::string> maps;
  for (int i = 1; i < argc; ++i) maps.push_back(std::filesystem::absolute(argv[i]).string());
  plat::TestMode mode;
  mode.enabled = true;
  mode.programFolder = harness::MakeTempFolder();
  if (!plat::Init(&mode) || !plat::OpenDisplay(640, 480, 0, 60)) return 1;
  MakeProgramTables();
  VirtualWidth = 640;
  VirtualHeight = 480;
  plat::SetVirtualResolution(640, 480);
  plat::SetAutoMidHandle(true);
  GameSprites = plat::LoadAnimImage(harness::RuntimeFolder() + "Files/" + GameFolder() + "gfx.png", 16, 16, 0, 400,
                                    true, false);
  if (!GameSprites) return 1;
  int failed = 0;
  for (const std::string& map : maps) failed += !Solve(map);
  plat::Shutdown();
  return failed ? 1 : 0;
}
