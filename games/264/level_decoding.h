// The level file's colour code: each level is a 16 x 16 picture whose pixel
// (x, y) places the tile at column x, row y.
#pragma once

#include <array>
#include <cstdint>

// What one level picture holds.
struct DecodedLevel {
  std::array<int, 256> tiles{};   // row * 16 + column
  bool hasStart = false;          // a start pixel was found; startX/startY hold the last one
  int startX = 0, startY = 0;     // game pixels (16 per column and row)
  bool completion = false;        // a bluish pixel: the end of the level set, not a level
};

// Decodes 256 pixels given as 0xAARRGGBB, index y * 16 + x. Columns are read
// left to right and rows top to bottom within each, so of two start pixels
// the later in that order wins.
DecodedLevel DecodeLevel(const std::array<uint32_t, 256>& pixels);

// The tile a pixel places (0 when none); the start pixel also places 0.
int TileOfPixel(uint32_t argb);
bool IsStartPixel(uint32_t argb);
bool IsCompletionPixel(uint32_t argb);

// Reads cell `cell` of LevelImages and decodes it, without loading it.
DecodedLevel ReadLevelCell(int cell);

// Reads cell `cell` of LevelImages and decodes it into LevelGrid (rows 0-15;
// every timer of TileTimers to 0) and, when it has a start pixel, PlayerX and
// PlayerY. Returns whether the cell is a completion marker; hasStart, when
// given, is set to whether it had a start pixel.
bool LoadLevelCell(int cell, bool* hasStart = nullptr);
