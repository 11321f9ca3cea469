// Feeds arbitrary bytes to the level sheet's path: decoded as the PNG the
// game loads "levs.png" from, then every 16 x 16 cell decoded as a level by
// the game's own LoadLevelCell; bytes that are no PNG are taken as one
// cell's pixels. Checks that every level decoded is one the play loop can
// hold: known tiles only, a start on the grid where no tile stands, and a
// completion marker exactly when a cell has a completion pixel.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game_state.h"
#include "level_decoding.h"
#include "platform/platform.h"
#include "platform/video/png_reader.h"

// The game state LoadLevelCell fills, and the one platform call it makes,
// served from the decoded sheet.
int LevelImages = 1;
std::vector<int> LevelGrid(1024, 0);
std::vector<int> TileTimers(1024, 0);
int PlayerX = 0, PlayerY = 0;

namespace {

plat::detail::DecodedPng Sheet;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool KnownTile(int tile) {
  for (int known : {0, 41, 61, 30, 31, 32, 33, 24, 22, 29, 81, 27, 26})
    if (tile == known) return true;
  return false;
}

void CheckCell(int cell) {
  PlayerX = PlayerY = -1;
  for (int& t : TileTimers) t = 7;
  const bool completion = LoadLevelCell(cell);
  std::array<uint32_t, 256> pixels{};
  bool anyCompletion = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      pixels[y * 16 + x] = plat::ReadImagePixel(LevelImages, cell, x, y);
      anyCompletion |= IsCompletionPixel(pixels[y * 16 + x]);
    }
  Check(completion == anyCompletion);
  for (int i = 0; i < 256; ++i) {
    Check(KnownTile(LevelGrid[i]));
    Check(TileTimers[i] == 0);
  }
  if (PlayerX != -1) {
    Check(PlayerX % 16 == 0 && PlayerY % 16 == 0 && PlayerX >= 0 && PlayerX < 256 && PlayerY >= 0 && PlayerY < 256);
    Check(IsStartPixel(pixels[(PlayerY / 16) * 16 + PlayerX / 16]));
    Check(LevelGrid[(PlayerY / 16) * 16 + PlayerX / 16] == 0);
  } else {
    for (uint32_t p : pixels) Check(!IsStartPixel(p));
  }
}

}  // namespace

namespace plat {
// Cells of 16 x 16 row by row, as LoadAnimImage cuts the sheet.
uint32_t ReadImagePixel(int, int frame, int x, int y) {
  const int columns = Sheet.width / 16, rows = Sheet.height / 16;
  if (frame < 0 || frame >= columns * rows || x < 0 || y < 0 || x >= 16 || y >= 16) return 0;
  const int px = (frame % columns) * 16 + x, py = (frame / columns) * 16 + y;
  return Sheet.argb[static_cast<size_t>(py) * Sheet.width + px];
}
}  // namespace plat

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The game's sheet is 320 x 320, 400 cells; a larger one is cut short.
  if (plat::detail::DecodePng(data, size, true, Sheet, 640 * 640)) {
    const int cells = (Sheet.width / 16) * (Sheet.height / 16);
    for (int cell = 0; cell < cells && cell < 400; ++cell) CheckCell(cell);
    return 0;
  }
  Sheet.width = Sheet.height = 16;
  Sheet.argb.assign(256, 0);
  std::memcpy(Sheet.argb.data(), data, size < 1024 ? size : 1024);
  CheckCell(0);
  return 0;
}
