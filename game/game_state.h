// The game's own tables, made at start-up by MakeGameTables.
#pragma once

#include <vector>

// ---- one level
extern std::vector<int> LevelGrid;     // 1024 tile values, row * 16 + column
extern std::vector<int> TileTimers;    // crumbling-ledge countdowns, same indexing
