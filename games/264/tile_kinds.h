// The tile kinds of LevelGrid and the level file's colour code that places
// them: named once, for the rules that read the grid and for the level tool
// that writes the level file (tools/ builds against this folder for it).
// Holds constants only and includes nothing, so a tool may use it without
// linking the game.
#pragma once

namespace tile {
inline constexpr int Empty = 0;
inline constexpr int GrassLedge = 22;
inline constexpr int GirderLedge = 24;
inline constexpr int Gem = 26;          // the pickup: every one opens the exit
inline constexpr int Exit = 27;
inline constexpr int Block = 29;        // the only tile that stops you sideways
// Swinging hazards: a sprite swinging around its cell, deadly on touch.
inline constexpr int SwingUpDown = 30;
inline constexpr int SwingSideways = 31;
inline constexpr int FastSwingUpDown = 32;
inline constexpr int FastSwingSideways = 33;
inline constexpr int Fire = 41;         // kills when entered or landed on
inline constexpr int Spikes = 61;       // kills when entered, landed on or touched
// A crumbling ledge counts up through its stages, 7 frames each, and is gone
// when it would pass the last one.
inline constexpr int Crumbling = 81;
inline constexpr int CrumblingLast = 85;

// What holds the player from above. The ranges reach past the kinds a level
// file places (21, 23 and 86-87 never occur) because the rules have always
// read them so.
inline constexpr int SolidLedgeFirst = 21, SolidLedgeLast = 24;
inline constexpr int SolidCrumblingFirst = 81, SolidCrumblingLast = 87;

constexpr bool IsSwinging(int t) { return t >= SwingUpDown && t <= FastSwingSideways; }
constexpr bool IsHazard(int t) { return t == Fire || t == Spikes; }
constexpr bool IsSolid(int t) {
  return (t >= SolidLedgeFirst && t <= SolidLedgeLast) || t == Block ||
         (t >= SolidCrumblingFirst && t <= SolidCrumblingLast);
}
}  // namespace tile

// The level file's colour code: each channel of a pixel divided by 20 (0-12)
// names what the pixel places.
struct TileColourCode {
  int r, g, b, tile;
};
inline constexpr TileColourCode TileColourCodes[] = {
    {12, 0, 0, tile::Fire},          {9, 0, 0, tile::Spikes},
    {7, 0, 0, tile::SwingUpDown},    {5, 0, 0, tile::SwingSideways},
    {4, 0, 0, tile::FastSwingUpDown}, {3, 0, 0, tile::FastSwingSideways},
    {12, 12, 0, tile::GirderLedge},  {9, 9, 0, tile::GrassLedge},
    {8, 8, 0, tile::Block},          {7, 7, 0, tile::Crumbling},
    {0, 11, 0, tile::Exit},          {0, 9, 0, tile::Gem},
};
// The player's start: its cell stays empty.
inline constexpr TileColourCode StartColourCode = {0, 12, 0, tile::Empty};
