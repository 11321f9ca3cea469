// Moving the player: speeds, gravity, the tile rules and jumping. Runs once
// a frame while the player is alive.
#include <algorithm>

#include "game.h"
#include "level_start.h"
#include "play_rules.h"
#include "tile_kinds.h"

bool IsSolidTile(int t) { return tile::IsSolid(t); }

namespace {
using tile::IsHazard;

void SteerSideways(const HeldActions& held) {
  if (held.left) SpeedX -= 1;
  if (held.right) SpeedX += 1;
  if (!held.left && SpeedX < 0) SpeedX += 1;
  if (!held.right && SpeedX > 0) SpeedX -= 1;
  if (SpeedX < -1 && !held.run) SpeedX = -1;
  if (SpeedX > 1 && !held.run) SpeedX = 1;
  if (SpeedX < -2) SpeedX = -2;
  if (SpeedX > 2) SpeedX = 2;
  if (SpeedX < 0) Facing = -1;
  if (SpeedX > 0) Facing = 1;
}

// Lives left turn into points when a level is reached through its exit; a
// penalty never takes the score below 0.
void ApplyExitTally() {
  if (Lives > 0) CurrentScore += 50 * Lives;
  if (Lives < 0) CurrentScore = std::max(0, CurrentScore + 50 * Lives);
}

// The tile rules for the player's cell (col, row); true when the player landed.
bool ApplyTileRules(int col, int row, bool shown) {
  const int here = row * 16 + col, below = (row + 1) * 16 + col;
  if (IsHazard(LevelGrid[here]) || (IsHazard(LevelGrid[below]) && SpeedY > 2)) StartDeath();
  if (LevelGrid[below] == tile::Crumbling && TileTimers[below] == 0) {
    TileTimers[below] = 7;
    StartEffect(6, shown);
  }
  if (LevelGrid[here] == tile::Exit && PickupsNow == 0) {
    LevelNumber += 1;
    StartLevel(LevelNumber, 1, shown);
    ApplyExitTally();
    // What follows reads the new level's grid at the old cell.
  }
  if (col < 15 && LevelGrid[here + 1] == tile::Block && SpeedX > 0) SpeedX = 0;
  if (col > 0 && LevelGrid[here - 1] == tile::Block && SpeedX < 0) SpeedX = 0;
  if (IsSolidTile(LevelGrid[below]) && SpeedY >= 0 && PlayerY % 16 < 9) {
    SpeedY = 0;
    PlayerY = 16 * row;
    return true;
  }
  return false;
}
}  // namespace

void MovePlayer(const HeldActions& held, bool shown) {
  GravityTick += 1;
  if (GravityTick == 3) GravityTick = 0;
  PlayerX = std::clamp(PlayerX, 0, 240);
  if (SpeedX != 0) {
    PlayerAnim += 1;
    PlayerX += SpeedX;
    if (PlayerAnim > 14) PlayerAnim = 0;
  } else {
    PlayerAnim = 0;
  }
  if (SpeedY != 0) {
    PlayerAnim = 16;
    PlayerY += SpeedY;
  }
  SteerSideways(held);
  if (GravityTick == 0) SpeedY = std::min(SpeedY + 1, 6);

  const int col = (PlayerX + 8) / 16, row = PlayerY / 16;
  bool landed = false;
  if (row >= 0 && row <= 14 && col >= 0 && col <= 15) {
    landed = ApplyTileRules(col, row, shown);
  } else if (row > 14 || col < 0 || col > 15) {
    // Below the grid no rule can ever catch the player again: rather than
    // leave them falling for good, it costs a life like a hazard.
    StartDeath();
  }

  if (landed) JumpWindow = 6;
  if (JumpWindow > 0) {
    JumpWindow -= 1;
    if (held.jump && !JumpHeld) {
      SpeedY = -4;
      GravityTick = 0;
      JumpHeld = 1;
      StartEffect(2, shown);
    }
  }
  if (!held.jump) JumpHeld = 0;
}
