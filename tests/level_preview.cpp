// level_preview [--window] OUTPUT_FOLDER [LEVEL...]
// A dev tool, built with the tests and never shipped: starts the real
// program's display and assets headless, plays each level (all by default)
// by its stored input script through the game's drawn frame, and saves
// pictures of the canvas along the way (LL-FFFF.png: level, frame), so the
// levels and their scripts can be looked at. With --window the frames are
// shown in a real window on the desktop as they are drawn (unpaced).
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/program.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "game.h"
#include "game_state.h"
#include "play_step.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"
#include "tests/level_scripts.h"

namespace {

void SaveCanvas(const std::string& path) {
  std::vector<uint8_t> rgba(size_t(VirtualWidth) * VirtualHeight * 4);
  for (int y = 0; y < VirtualHeight; ++y)
    for (int x = 0; x < VirtualWidth; ++x) {
      const uint32_t c = plat::TestReadPixel(x, y);
      uint8_t* p = &rgba[(size_t(y) * VirtualWidth + x) * 4];
      p[0] = c >> 16 & 255, p[1] = c >> 8 & 255, p[2] = c & 255, p[3] = 255;
    }
  plat::SavePng(path, VirtualWidth, VirtualHeight, rgba.data(), 1);
}

void Hold(const HeldActions& held) {
  plat::TestSetKey(vk::Left, held.left);
  plat::TestSetKey(vk::Right, held.right);
  plat::TestSetKey(vk::Z, held.run);
  plat::TestSetKey(vk::X, held.jump);
}

}  // namespace

int main(int argc, char** argv) {
  const bool window = argc > 1 && std::string(argv[1]) == "--window";
  if (window) --argc, ++argv;
  if (argc < 2) {
    std::fprintf(stderr, "usage: level_preview [--window] OUTPUT_FOLDER [LEVEL...]\n");
    return 2;
  }
  const std::string out = std::filesystem::absolute(argv[1]).string() + "/";
  std::filesystem::create_directories(out);
  const std::vector<std::string> maps = levelset::MapPaths();
  std::vector<int> levels;
  for (int i = 2; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
  if (levels.empty())
    for (size_t i = 0; i < maps.size(); ++i) levels.push_back(int(i) + 1);

  plat::TestMode mode;
  mode.enabled = true;
  mode.keepFrames = true;
  mode.realWindow = window;
  mode.programFolder = harness::MakeProgramFolder();
  if (!plat::Init(&mode)) return 1;
  StartUp();
  PauseState = 1;
  int failed = 0;
  for (int level : levels) {
    if (level < 1 || level > int(maps.size())) continue;
    std::vector<HeldActions> frames;
    std::string error;
    if (!levelset::ReadScript(levelset::ScriptPathOf(maps[size_t(level - 1)]), frames, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    StartGameHeadless(level);
    char name[64];
    for (size_t f = 0; f < frames.size(); ++f) {
      Hold(frames[f]);
      PlayShownFrame();
      if (f == 0 || f % 30 == 29 || f + 1 == frames.size()) {
        std::snprintf(name, sizeof name, "%02d-%04zu.png", level, f + 1);
        SaveCanvas(out + name);
      }
    }
    Hold(HeldActions{});
    const bool done = DeathCount == 0 && LevelNumber == level + 1;
    std::printf("level %d: %zu frames, %s\n", level, frames.size(), done ? "exit taken" : "NOT completed");
    failed += !done;
  }
  plat::Shutdown();
  return failed ? 1 : 0;
}
