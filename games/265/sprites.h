// Cells of the sprite sheet "gfx.png" (assets/<week>/gfx.txt), drawn at 4x.
// A NEW WEEK: renumber to its own sheet.
#pragma once

namespace sprite {
inline constexpr int PipStanding = 0;
inline constexpr int PipWalking = 1;   // and 2
inline constexpr int PipHurt = 3;
inline constexpr int Drop = 4;
inline constexpr int Star = 5;
inline constexpr int Rock = 6;
inline constexpr int Ground = 7;
inline constexpr int Moon = 8;
inline constexpr int Heart = 9;
inline constexpr int LostHeart = 10;
inline constexpr int SheetCells = 32;
}  // namespace sprite
