// level_solver [--measure] MAP...
// A dev tool, built with the tests and never shipped: finds the shortest
// input script (in choices held 4 frames each) that completes each level with
// no death, by an A* search over held actions through the game's own headless
// frame, and writes it beside the map (NAME.keys). Levels 1-7 (by the number
// the file name starts with) are searched with ordinary jumps only: no second
// press while still rising. With --measure it only plays the stored scripts.
//
// Either way it prints a table row per level, measured on the stored script:
// its route (frames from the end of the hop to the exit, without the swing
// wait), the jumps it takes, how many of them are re-press jumps, and its
// narrowest timing window: for each jump, the number of frames its press
// could start (earlier or later, the rest of the script following it) and
// still come down on the same ledge with the same gems taken and no death.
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
#include "tile_kinds.h"
#include "tools/level_map.h"

namespace {

constexpr int kMacro = 4;          // frames each searched choice is held
constexpr int kSwingPeriod = 90;   // frames after which every hazard swings the same
constexpr int kMaxNodes = 200000;      // the shortest search gives up here...
constexpr int kMaxNodesGreedy = 400000; // ...and a greedier one finds some route
constexpr int kWindowReach = 12;        // frames a press is moved each way when measuring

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
  for (int i = 0; i < 224; ++i) n += LevelGrid[i] == tile::Gem;
  return n;
}

// True when the player overlaps any frame of a pulsing hazard.
bool NearSpikes() {
  const int frame = PlayerAnim / 3;
  for (int i = 0; i < 224; ++i) {
    if (LevelGrid[i] != tile::Spikes) continue;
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

// The level a map is, from the number its file name starts with (0: none).
int LevelOfMap(const std::string& mapPath) {
  return std::atoi(std::filesystem::path(mapPath).filename().string().c_str());
}
bool OrdinaryJumpsOnly(int level) { return level >= 1 && level <= 7; }

bool LoadMap(const std::string& mapPath, tools::LevelMap& map) {
  std::ifstream in(mapPath);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!in || !tools::ParseLevelMap(text.str(), mapPath, map, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  plat::FreeImage(LevelImages);
  std::vector<uint8_t> rgba = tools::RenderLevelSheet({map});
  LevelImages = plat::CreateImage(320, 320, rgba.data(), false, 16, 16);
  return true;
}

// The frames of the run of held jumps that started the jump at frame j.
std::pair<int, int> PressAround(const std::vector<HeldActions>& frames, int j) {
  int a = j, b = j;
  while (a > 0 && frames[size_t(a - 1)].jump) --a;
  while (b + 1 < int(frames.size()) && frames[size_t(b + 1)].jump) ++b;
  return {a, b};
}

// Where the jump that the press at frame `a` starts comes down: the row and
// the run of solid tiles landed on, and the gems then left (or the exit
// taken). `ok` is false after a death, or when no jump starts within the
// take-off frames of the press or comes down.
struct Landing {
  bool ok = false, exit = false;
  int row = 0, first = 0, last = 0, gems = 0;
  bool operator==(const Landing& o) const {
    return ok && o.ok && exit == o.exit && (exit || (row == o.row && first == o.first && last == o.last && gems == o.gems));
  }
};
Landing FlightFrom(const std::vector<HeldActions>& input, int a) {
  StartGameHeadless(1);
  Landing landing;
  bool jumped = false, airborne = false;
  for (size_t f = 0; f < input.size() + 120; ++f) {
    StepPlay(f < input.size() ? input[f] : HeldActions{});
    if (DeathCount) return landing;
    if (GameState == 993) {
      landing.ok = landing.exit = jumped;
      return landing;
    }
    if (int(f) >= a && !jumped) {
      jumped = std::find(FrameEffects.begin(), FrameEffects.end(), 2) != FrameEffects.end();
      if (!jumped && int(f) > a + 6) return landing;
      continue;
    }
    if (!jumped) continue;
    const int col = (PlayerX + 8) / 16, row = PlayerY / 16 + 1;
    const bool standing = SpeedY == 0 && PlayerY % 16 == 0 && row < 16 && col >= 0 && col < 16 &&
                          tile::IsSolid(LevelGrid[size_t(row * 16 + col)]);
    if (!standing) {
      airborne = true;
      continue;
    }
    if (!airborne) continue;
    landing.ok = true;
    landing.row = row;
    landing.first = landing.last = col;
    while (landing.first > 0 && tile::IsSolid(LevelGrid[size_t(row * 16 + landing.first - 1)])) --landing.first;
    while (landing.last < 15 && tile::IsSolid(LevelGrid[size_t(row * 16 + landing.last + 1)])) ++landing.last;
    landing.gems = GemsLeft();
    return landing;
  }
  return landing;
}

// How many start frames the press starting at frame `a` has: pressed d
// frames later (doing what was held just before it for d more frames) or
// earlier (d frames of that cut), everything from the press on held as
// stored or with the press's direction and run keys held on through the
// flight, and still coming down where the stored jump does (the same ledge,
// the same gems taken, no death on the way). Counted from the stored 0 out
// to the first failure each way.
int TimingWindow(const std::vector<HeldActions>& frames, int a) {
  const Landing stored = FlightFrom(frames, a);
  if (!stored.ok) return 0;
  auto moved = [&](int d) {
    if (a + d < 1) return false;
    std::vector<HeldActions> shifted(frames.begin(), frames.begin() + std::min(a, a + d));
    HeldActions before = frames[size_t(a - 1)];
    before.jump = false;
    shifted.insert(shifted.end(), size_t(std::max(0, d)), before);
    shifted.insert(shifted.end(), frames.begin() + a, frames.end());
    if (FlightFrom(shifted, a + d) == stored) return true;
    // Or as a player would: the direction and run keys of the press held on
    // through the flight, the jump key pressed as stored.
    const HeldActions press = frames[size_t(a)];
    for (size_t f = size_t(a + d); f < shifted.size() && f < size_t(a + d + 60); ++f) {
      shifted[f].left = press.left;
      shifted[f].right = press.right;
      shifted[f].run = press.run;
    }
    return FlightFrom(shifted, a + d) == stored;
  };
  int earliest = 0, latest = 0;
  while (earliest > -kWindowReach && moved(earliest - 1)) --earliest;
  while (latest < kWindowReach && moved(latest + 1)) ++latest;
  return latest - earliest + 1;
}

// The window of each jump of a played script. A jump followed by a re-press
// moves with it, as one move for the player; the re-press is moved alone,
// after the press before it is let go on the frame its jump starts, as a
// player taps it (held longer, it would swallow an earlier second press).
std::vector<int> JumpWindows(const std::vector<HeldActions>& frames, const levelset::ScriptRun& run, int from) {
  std::vector<int> windows;
  const std::vector<int>& jumps = run.jumpFrames;
  for (size_t k = 0; k < jumps.size(); ++k) {
    if (jumps[k] < from) continue;
    std::vector<HeldActions> input = frames;
    if (k > 0 && jumps[k] - jumps[k - 1] < 6) {
      const int b = PressAround(frames, jumps[k - 1]).second;
      for (int f = jumps[k - 1] + 1; f <= b; ++f) input[size_t(f)].jump = false;
    }
    windows.push_back(TimingWindow(input, PressAround(input, jumps[k]).first));
  }
  return windows;
}

// The stored script's figures, as a table row; false when it fails.
bool Measure(const std::string& mapPath) {
  std::vector<HeldActions> frames;
  std::string error;
  if (!levelset::ReadScript(levelset::ScriptPathOf(mapPath), frames, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  StartGameHeadless(1);
  const levelset::ScriptRun run = levelset::PlayScript(frames);
  if (run.died || run.exitFrame != int(frames.size())) {
    std::fprintf(stderr, "%s: the stored script does not complete the level on its last frame\n", mapPath.c_str());
    return false;
  }
  const int hop = int(HopInPlace().size());
  int jumps = 0, narrowest = 1 << 30;
  // The route as searched: the script's own note of it, else the whole
  // script; "<= N" when the search could not prove it the shortest.
  std::string route = "<= " + std::to_string(run.exitFrame - hop);
  std::ifstream in(levelset::ScriptPathOf(mapPath));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("# route ", 0) == 0)
      route = (line.find("not proven") != std::string::npos ? "<= " : "") + std::to_string(std::atoi(line.c_str() + 8));
  // Not the hop that every script starts with.
  for (int window : JumpWindows(frames, run, hop)) {
    ++jumps;
    narrowest = std::min(narrowest, window);
  }
  std::string name = std::filesystem::path(mapPath).stem().string();
  std::printf("| %d | %s | %s | %d | %d | %s |\n", LevelOfMap(mapPath), name.c_str() + std::min<size_t>(3, name.size()),
              route.c_str(), jumps, run.represses,
              jumps ? (std::to_string(narrowest) + (narrowest > 2 * kWindowReach ? "+" : "")).c_str() : "-");
  std::fflush(stdout);
  return true;
}

bool Solve(const std::string& mapPath) {
  tools::LevelMap map;
  if (!LoadMap(mapPath, map)) return false;
  const size_t exitAt = map.tiles.find('E');
  const int exitCol = int(exitAt % 16), exitRow = int(exitAt / 16);
  const bool swings = map.tiles.find_first_of("VHvh") != std::string::npos;
  const bool ordinaryOnly = OrdinaryJumpsOnly(LevelOfMap(mapPath));

  StartGameHeadless(1);
  BaseGrid.assign(LevelGrid.begin(), LevelGrid.begin() + 256);
  const std::vector<HeldActions> hop = HopInPlace();
  for (const HeldActions& h : hop) StepPlay(h);
  if (DeathCount) {
    std::fprintf(stderr, "%s: the start is not safe\n", mapPath.c_str());
    return false;
  }
  const Snapshot afterHop = Save();

  // A lower bound of the frames still needed, at 2 pixels a frame sideways,
  // 4 up and 6 down, less the reach of a touch (`slack` pixels each way):
  // every gem must yet be touched and the exit reached after it.
  auto frames = [](int dx, int dy, int slack) {
    dx = std::max(0, std::abs(dx) - slack);
    const int up = std::max(0, dy - slack), down = std::max(0, -dy - slack);
    return std::max((dx + 1) / 2, std::max((up + 3) / 4, (down + 5) / 6));
  };
  auto heuristic = [&] {
    const int px = PlayerX + 8, py = PlayerY + 8, ex = 16 * exitCol + 8, ey = 16 * exitRow + 8;
    int bound = frames(px - ex, py - ey, 16);
    for (int i = 0; i < 224; ++i)
      if (LevelGrid[i] == tile::Gem) {
        const int gx = 16 * (i % 16) + 8, gy = 16 * (i / 16) + 8;
        bound = std::max(bound, frames(px - gx, py - gy, 16) + frames(gx - ex, gy - ey, 32));
      }
    return bound;
  };
  // The greedy fallback's pull: gems first, then the exit.
  auto greedy = [&] {
    const int cx = PlayerX + 8, cy = PlayerY + 8;
    int best = 1 << 30, gems = 0;
    for (int i = 0; i < 224; ++i) {
      if (LevelGrid[i] != tile::Gem) continue;
      ++gems;
      best = std::min(best, std::abs(cx - (16 * (i % 16) + 8)) + 2 * std::abs(cy - (16 * (i / 16) + 8)));
    }
    if (gems) return 3 * (400 * gems + best);
    return 3 * (std::abs(cx - (16 * exitCol + 8)) + 2 * std::abs(PlayerY - 16 * exitRow));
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

  for (const bool shortest : {true, false}) {
    std::vector<Node> nodes;
    nodes.push_back({-1, -1, int(hop.size()), afterHop});
    using Entry = std::pair<int, int>;   // priority, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    Restore(afterHop);
    open.push({shortest ? int(hop.size()) + heuristic() : greedy(), 0});
    std::unordered_set<uint64_t> seen{key(int(hop.size()))};
    const size_t limit = size_t(shortest ? kMaxNodes : kMaxNodesGreedy);

    auto pathTo = [&](int n) {
      std::vector<HeldActions> frames;
      for (; nodes[size_t(n)].parent >= 0; n = nodes[size_t(n)].parent)
        frames.insert(frames.begin(), kMacro, levelset::HeldOf(kChoices[nodes[size_t(n)].action]));
      frames.insert(frames.begin(), hop.begin(), hop.end());
      return frames;
    };

    while (!open.empty() && nodes.size() < limit) {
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
          const int route = int(frames.size() - hop.size()) + walk + 1;
          // Every script, swings or not, is whole swing periods long, so that the
          // swings of a level reached in one game move as when it starts alone.
          const int wait = ((-(int(frames.size()) + walk + 1)) % kSwingPeriod + kSwingPeriod) % kSwingPeriod + extra;
          frames.resize(frames.size() + size_t(wait));
          frames.insert(frames.end(), size_t(walk), levelset::HeldOf(right ? "R" : "L"));
          frames.push_back(HeldActions{});
          StartGameHeadless(1);
          const levelset::ScriptRun run = levelset::PlayScript(frames);
          if (!run.died && run.exitFrame == int(frames.size()) && SpeedX == 0 &&
              !(ordinaryOnly && run.represses)) {
            std::ofstream(levelset::ScriptPathOf(mapPath))
                << "# route " << route << " frames"
                << (shortest ? ", the shortest in choices held 4 frames each" : ", not proven the shortest")
                << (ordinaryOnly ? ", ordinary jumps only" : "") << "\n"
                << levelset::ScriptText(frames);
            std::fprintf(stderr, "%s: %zu frames, %zu nodes searched\n", mapPath.c_str(), frames.size(),
                         nodes.size());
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
          const bool rising = SpeedY < 0;
          StepPlay(held);
          ok = DeathCount == 0 && GameState == 0 && !NearSpikes();
          if (ordinaryOnly && rising &&
              std::find(FrameEffects.begin(), FrameEffects.end(), 2) != FrameEffects.end())
            ok = false;
        }
        if (!ok) continue;
        const int g = node.g + kMacro;
        if (!seen.insert(key(g)).second) continue;
        nodes.push_back({n, a, g, Save()});
        open.push({shortest ? g + heuristic() : g + greedy(), int(nodes.size()) - 1});
      }
    }
    std::fprintf(stderr, "%s: %s search found no script (%zu nodes)\n", mapPath.c_str(),
                 shortest ? "the shortest" : "the greedy", nodes.size());
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The platform moves into its program folder: keep the maps' own paths.
  const bool measureOnly = argc > 1 && std::string(argv[1]) == "--measure";
  std::vector<std::string> maps;
  for (int i = measureOnly ? 2 : 1; i < argc; ++i) maps.push_back(std::filesystem::absolute(argv[i]).string());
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
  std::printf("| level | name | route (frames) | jumps | re-press jumps | narrowest window (frames) |\n"
              "|---|---|---|---|---|---|\n");
  int failed = 0;
  for (const std::string& map : maps) {
    tools::LevelMap unused;
    failed += !(measureOnly || Solve(map)) || !LoadMap(map, unused) || !Measure(map);
  }
  plat::Shutdown();
  return failed ? 1 : 0;
}
