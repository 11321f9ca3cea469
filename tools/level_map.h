// Levels as text: 16 x 16 characters per level, one per tile kind, turned
// into the level picture's pixel colours that the game decodes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

inline constexpr int MapSize = 16;        // columns and rows of a level, rows 14-15 unseen
inline constexpr int VisibleRows = 14;
inline constexpr int LevelCellSize = 16;  // pixels of one level cell in the level picture
inline constexpr int LevelSheetCells = 20; // cells per row of the level picture (320 x 320)
inline constexpr int MaxLevels = 399;     // the completion cell must still fit among 400

struct MapColour {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

// The tile kind a map character places (tile_kinds.h); empty for '.', the
// start 'S' and any character outside the legend.
int TileOfMapChar(char c);
// The colour a map character stands for; false for a character that is not
// in the legend. Empty ('.') is fully transparent black.
bool ColourOfMapChar(char c, MapColour& colour);
// The colour of the cell that ends the level set.
MapColour CompletionColour();

// A short text the game draws in the level, its left end at the middle of
// the left edge of a visible cell. Words in braces ("{jump}") are filled in
// by the game with the names of the keys bound to that action.
struct LevelHint {
  int col = 0, row = 0;
  std::string text;
};

// One level: 256 characters, row by row, and its hints.
struct LevelMap {
  std::string name;   // file it came from
  std::string tiles;
  std::vector<LevelHint> hints;
};

// Parses a map: '#' lines are comments, "hint COL ROW TEXT" lines are hints
// (column 0-15, visible row 0-13), every other line a row of exactly 16
// legend characters, 16 rows, one start 'S' and at least one exit 'E'.
// On failure returns false with "file:line: reason" in `error`.
bool ParseLevelMap(const std::string& text, const std::string& name, LevelMap& map, std::string& error);

// The level picture: level i in cell i, the completion cell right after the
// last level; RGBA, 320 x 320.
std::vector<uint8_t> RenderLevelSheet(const std::vector<LevelMap>& levels);

// The hints file the game reads: one line per hint, "LEVEL COL ROW TEXT",
// levels counted from 1 in the order given.
std::vector<std::string> HintLines(const std::vector<LevelMap>& levels);

}  // namespace tools
