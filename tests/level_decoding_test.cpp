// The level file's colour code, pixel by pixel and over whole level pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "level_decoding.h"

namespace {
// Packs the channels as 0xAARRGGBB. Each value must be below 256, or it spills into the next
// channel.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// 16×16 pixels, indexed y*16+x, all zero. A blank picture decodes to no tiles and no start.
std::array<uint32_t, 256> Blank() {
  std::array<uint32_t, 256> pixels{};
  return pixels;
}
}  // namespace

// Each tile colour is a base that every channel may exceed by up to 19. For example, hazard 41
// covers red 240–255 with green and blue 0–19, so red 239 is nothing. Alpha 20 decodes like 255,
// and alpha 15 as nothing.
TEST(LevelDecoding, EachColourAtBothEndsOfItsRanges) {
  struct Case {
    uint32_t r, g, b;
    int tile;
  } cases[] = {
      {255, 0, 0, 41},     {240, 19, 19, 41},   {239, 0, 0, 0},      // hazard 41, just below
      {180, 0, 0, 61},     {199, 19, 19, 61},   {200, 0, 0, 0},      // hazard 61, just above
      {140, 0, 0, 30},     {159, 19, 19, 30},                        // swinging hazards
      {100, 0, 0, 31},     {119, 19, 19, 31},   {120, 0, 0, 0},
      {80, 0, 0, 32},      {99, 19, 19, 32},
      {60, 0, 0, 33},      {79, 19, 19, 33},    {59, 0, 0, 0},
      {240, 240, 0, 24},   {255, 255, 19, 24},  {250, 250, 10, 24},  // ledge 24
      {180, 180, 0, 22},   {199, 199, 19, 22},  {180, 200, 0, 0},    // ledge 22, green one step off
      {160, 160, 0, 29},   {179, 179, 19, 29},                       // block
      {140, 140, 0, 81},   {159, 159, 19, 81},                       // crumbling ledge
      {0, 220, 0, 27},     {19, 239, 19, 27},   {0, 230, 0, 27},     // exit
      {0, 180, 0, 26},     {19, 199, 19, 26},   {0, 200, 0, 0},      // pickup, then nothing
      {0, 250, 0, 0},      {0, 0, 0, 0},        {255, 255, 255, 0},  // start, black, white
      {255, 0, 20, 0},                                               // blue one step on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TileOfPixel(Argb(255, c.r, c.g, c.b)), c.tile) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(TileOfPixel(Argb(20, c.r, c.g, c.b)), c.tile) << "alpha 20 counts: " << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(TileOfPixel(Argb(15, c.r, c.g, c.b)), 0) << "alpha 15 is ignored: " << c.r << "," << c.g << "," << c.b;
  }
  EXPECT_TRUE(IsStartPixel(Argb(255, 0, 250, 0)));
  EXPECT_TRUE(IsStartPixel(Argb(20, 19, 240, 19)));
  EXPECT_FALSE(IsStartPixel(Argb(15, 0, 255, 0)));
  EXPECT_FALSE(IsStartPixel(Argb(255, 0, 239, 0)));
}

// Cells are 16 pixels, so a start at column 2, row 7 gives 32, 112. Only the hazard and the ledge
// count as placed: the start cell holds 0, and the faint start is ignored.
TEST(LevelDecoding, PixelsPlaceTilesByColumnAndRowAndTheStartLeavesItsCellEmpty) {
  auto pixels = Blank();
  pixels[3 * 16 + 5] = Argb(255, 255, 0, 0);      // (5, 3) hazard
  pixels[15 * 16 + 0] = Argb(255, 250, 250, 10);  // (0, 15) ledge below the field
  pixels[7 * 16 + 2] = Argb(255, 0, 250, 0);      // (2, 7) start
  pixels[9 * 16 + 9] = Argb(15, 0, 255, 0);       // a start too faint to count
  const DecodedLevel level = DecodeLevel(pixels);
  EXPECT_EQ(level.tiles[3 * 16 + 5], 41);
  EXPECT_EQ(level.tiles[15 * 16 + 0], 24);
  EXPECT_EQ(level.tiles[7 * 16 + 2], 0);
  EXPECT_TRUE(level.hasStart);
  EXPECT_EQ(level.startX, 32);
  EXPECT_EQ(level.startY, 112);
  EXPECT_FALSE(level.completion);
  int placed = 0;
  for (int t : level.tiles) placed += t != 0;
  EXPECT_EQ(placed, 2);
  EXPECT_FALSE(DecodeLevel(Blank()).hasStart);
}

// Green 255 and 245 are both starts, and the order in which they are placed doesn't matter. The
// larger column wins, and within one column the larger row wins.
TEST(LevelDecoding, OfTwoStartsTheHigherColumnWinsAndInOneColumnTheLowerOne) {
  struct Case {
    int x1, y1, x2, y2, winX, winY;
  } cases[] = {{3, 10, 12, 2, 12, 2}, {12, 2, 3, 10, 12, 2}, {7, 4, 7, 11, 7, 11}, {7, 11, 7, 4, 7, 11}};
  for (const Case& c : cases) {
    auto pixels = Blank();
    pixels[c.y1 * 16 + c.x1] = Argb(255, 0, 255, 0);
    pixels[c.y2 * 16 + c.x2] = Argb(255, 0, 245, 0);
    const DecodedLevel level = DecodeLevel(pixels);
    EXPECT_EQ(level.startX, 16 * c.winX);
    EXPECT_EQ(level.startY, 16 * c.winY);
  }
}

// A corner hazard and a start sit beside each marker candidate. In these cases a pixel with red at
// most 199 and green and blue at least 20 marks completion, even at alpha 0. Red 200, green 19 or
// blue 19 each cancel it.
TEST(LevelDecoding, ABluishPixelAnywhereMakesACompletionMarkerWhateverItsAlpha) {
  struct Case {
    uint32_t a, r, g, b;
    bool completion;
  } cases[] = {{255, 0, 100, 255, true}, {0, 0, 100, 255, true},   {255, 199, 20, 20, true},
               {255, 200, 20, 20, false}, {255, 0, 19, 255, false}, {255, 0, 255, 19, false},
               {255, 0, 0, 255, false}};
  for (const Case& c : cases) {
    auto pixels = Blank();
    pixels[0] = Argb(255, 255, 0, 0);
    pixels[5 * 16 + 5] = Argb(255, 0, 250, 0);
    pixels[14 * 16 + 11] = Argb(c.a, c.r, c.g, c.b);
    EXPECT_EQ(DecodeLevel(pixels).completion, c.completion) << c.a << ":" << c.r << "," << c.g << "," << c.b;
  }
}
