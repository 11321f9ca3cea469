// Levels for play tests, drawn as text maps and turned into a level file in
// memory, and a headless display with the built sprite sheet loaded.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "util/game_identity.h"
#include "game_state.h"
#include "play_step.h"
#include "platform/platform.h"
#include "tests/harness.h"

namespace playtest {

// The level file's colour for a map character, 0xAARRGGBB, each channel in
// the middle of its range.
inline uint32_t ColourOf(char c) {
  auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return 0xff000000u | r << 16 | g << 8 | b; };
  switch (c) {
    case '=': return rgb(250, 250, 10);   // ledge 24
    case '-': return rgb(190, 190, 10);   // ledge 22
    case '#': return rgb(170, 170, 10);   // block 29
    case '~': return rgb(150, 150, 10);   // crumbling ledge 81
    case '*': return rgb(10, 190, 10);    // pickup 26
    case 'E': return rgb(10, 230, 10);    // exit 27
    case 'S': return rgb(10, 250, 10);    // start
    case '^': return rgb(250, 10, 10);    // hazard 41
    case 'A': return rgb(190, 10, 10);    // hazard 61
    case '1': return rgb(150, 10, 10);    // swinging hazard 30
    case '2': return rgb(110, 10, 10);    // 31
    case '3': return rgb(90, 10, 10);     // 32
    case '4': return rgb(70, 10, 10);     // 33
    case '@': return rgb(10, 100, 250);   // completion marker
    default: return 0;
  }
}

using Map = std::vector<std::string>;   // up to 16 rows of up to 16 characters

// The pixels (RGBA) of a 320 x 320 level file: cell i holds maps[i]; with
// completionCell, the cell after them is a completion marker.
inline std::vector<uint8_t> LevelSheetPixels(const std::vector<Map>& maps, bool completionCell = true) {
  std::vector<uint8_t> rgba(320 * 320 * 4, 0);
  auto put = [&](int cell, int x, int y, uint32_t argb) {
    uint8_t* p = &rgba[((16 * (cell / 20) + y) * 320 + 16 * (cell % 20) + x) * 4];
    p[0] = argb >> 16 & 255;
    p[1] = argb >> 8 & 255;
    p[2] = argb & 255;
    p[3] = argb >> 24;
  };
  for (size_t cell = 0; cell < maps.size() && cell < 400; ++cell)
    for (size_t y = 0; y < maps[cell].size() && y < 16; ++y)
      for (size_t x = 0; x < maps[cell][y].size() && x < 16; ++x)
        put(static_cast<int>(cell), static_cast<int>(x), static_cast<int>(y), ColourOf(maps[cell][y][x]));
  if (completionCell && maps.size() < 400) put(static_cast<int>(maps.size()), 0, 0, ColourOf('@'));
  return rgba;
}

// The level file as an image of the open display.
inline int MakeLevelImages(const std::vector<Map>& maps, bool completionCell = true) {
  const std::vector<uint8_t> rgba = LevelSheetPixels(maps, completionCell);
  return plat::CreateImage(320, 320, rgba.data(), false, 16, 16);
}

// The level file written as a PNG, as the program loads it.
inline bool SaveLevelSheet(const std::string& path, const std::vector<Map>& maps, bool completionCell = true) {
  const std::vector<uint8_t> rgba = LevelSheetPixels(maps, completionCell);
  return plat::SavePng(path, 320, 320, rgba.data(), 1).ok;
}

// Held actions from letters: L left, R right, Z run, J jump.
inline HeldActions Held(const std::string& keys) {
  HeldActions h;
  h.left = keys.find('L') != std::string::npos;
  h.right = keys.find('R') != std::string::npos;
  h.run = keys.find('Z') != std::string::npos;
  h.jump = keys.find('J') != std::string::npos;
  return h;
}

class PlayTest : public harness::HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    plat::SetAutoMidHandle(true);
    GameSprites = plat::LoadAnimImage(harness::RuntimeFolder() + "Files/" + GameFolder() + "gfx.png", 16, 16, 0,
                                      400, true, false);
    ASSERT_NE(GameSprites, 0);
  }
  // Makes the level file and starts a game on its first level.
  void Play(const std::vector<Map>& maps, bool completionCell = true) {
    LevelImages = MakeLevelImages(maps, completionCell);
    ASSERT_NE(LevelImages, 0);
    StartGameHeadless(1);
  }
  // Steps n frames; true when any of them started effect e.
  bool Step(const std::string& keys, int n = 1, int effect = -1) {
    bool heard = false;
    for (int i = 0; i < n; ++i) {
      StepPlay(Held(keys));
      heard = heard || std::find(FrameEffects.begin(), FrameEffects.end(), effect) != FrameEffects.end();
    }
    return heard;
  }
  bool Heard(int effect) const { return std::find(FrameEffects.begin(), FrameEffects.end(), effect) != FrameEffects.end(); }
  int& Tile(int col, int row) { return LevelGrid[row * 16 + col]; }
};

}  // namespace playtest
