// Hints drawn in a level's empty space: the first levels teach the keys
// (walk, jump, run, the higher jump) by the names they are bound to now.
// They come from "hints.txt" in the game's folder, written by the level
// tool from the maps: one "LEVEL COL ROW TEXT" line per hint.
#pragma once

#include <string>
#include <vector>

struct LevelHint {
  int level = 0, col = 0, row = 0;   // the text starts at the left edge of the cell, centred on its row
  std::string text;                  // may name keys: {left}, {right}, {run}, {jump}
};

// ---- whole run, replaced with the game's images (empty while not loaded)
extern std::vector<LevelHint> LevelHints;

// Reads "hints.txt" from the current folder. A missing file leaves no
// hints; a line that is not "LEVEL COL ROW TEXT" in the playfield is skipped.
void LoadLevelHints();
// The text with each {action} replaced by the names of player 1's keys for
// it ("Up or X" for the two jump keys); an unbound action reads "(unbound)".
std::string FillKeyNames(const std::string& text);
// Draws the hints of `level` over the playfield whose top-left corner is at
// canvas (fieldX, fieldY). Leaves the draw state reset.
void DrawLevelHints(int level, int fieldX, int fieldY);
