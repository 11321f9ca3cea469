/*
 * Turns a level picture into tiles and a start position. Each pixel channel is divided by 20 and
 * matched against the TileColourCodes and StartColourCode tables, so nearby shades decode alike.
 * ReadLevelCell fetches a cell's 256 pixels from LevelImages for DecodeLevel, and LoadLevelCell
 * copies the result into LevelGrid and TileTimers.
 */
#include "level_decoding.h"

#include "game_state.h"
#include "platform/platform.h"
#include "tile_kinds.h"

namespace {
struct Channels {
  int a, r, g, b;   // each channel / 20: 0-12
};

// Integer division buckets each 0-255 channel, so 0xFF3C28A0 splits into a 12, r 3, g 2, b 8.
Channels Split(uint32_t argb) {
  return {static_cast<int>((argb >> 24) & 255) / 20, static_cast<int>((argb >> 16) & 255) / 20,
          static_cast<int>((argb >> 8) & 255) / 20, static_cast<int>(argb & 255) / 20};
}

}  // namespace

int TileOfPixel(uint32_t argb) {
  const Channels c = Split(argb);
  if (c.a < 1) return 0;
  for (const TileColourCode& row : TileColourCodes)
    if (c.r == row.r && c.g == row.g && c.b == row.b) return row.tile;
  return 0;
}

bool IsStartPixel(uint32_t argb) {
  const Channels c = Split(argb);
  return c.a >= 1 && c.r == StartColourCode.r && c.g == StartColourCode.g && c.b == StartColourCode.b;
}

// Whatever its alpha.
bool IsCompletionPixel(uint32_t argb) {
  const Channels c = Split(argb);
  // Red 199 gives 9 and passes, while red 200 gives 10 and fails; blue and green each need at
  // least 20.
  return c.b >= 1 && c.g >= 1 && c.r <= 9;
}

DecodedLevel DecodeLevel(const std::array<uint32_t, 256>& pixels) {
  DecodedLevel level;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      const uint32_t pixel = pixels[y * 16 + x];
      level.tiles[y * 16 + x] = TileOfPixel(pixel);
      if (IsStartPixel(pixel)) {
        level.hasStart = true;
        level.startX = 16 * x;
        level.startY = 16 * y;
      }
      if (IsCompletionPixel(pixel)) level.completion = true;
    }
  return level;
}

DecodedLevel ReadLevelCell(int cell) {
  std::array<uint32_t, 256> pixels{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels[y * 16 + x] = plat::ReadImagePixel(LevelImages, cell, x, y);
  return DecodeLevel(pixels);
}

bool LoadLevelCell(int cell, bool* hasStart) {
  const DecodedLevel level = ReadLevelCell(cell);
  // Only entries 0-255 are rewritten; entries from 256 up keep their old values.
  for (int i = 0; i < 256; ++i) {
    LevelGrid[i] = level.tiles[i];
    TileTimers[i] = 0;
  }
  if (level.hasStart) {
    PlayerX = level.startX;
    PlayerY = level.startY;
  }
  if (hasStart) *hasStart = level.hasStart;
  return level.completion;
}
