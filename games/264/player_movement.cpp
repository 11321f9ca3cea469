// Moving the player: speeds, gravity, the tile rules and jumping. Runs once
// a frame while the player is alive.
#include <algorithm>

#include "audio/sfx.h"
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
  if (Lives > 0) CurrentScore = ScoreSum(CurrentScore, 50 * int64_t{Lives});
  if (Lives < 0) CurrentScore = std::max(0, ScoreSum(CurrentScore, 50 * int64_t{Lives}));
}

// A second press after a take-off is judged where the player can see and
// hear it: a miss otherwise looks like an ordinary jump, and nobody can
// tell early from late. The chirp is the jump's own, pitched: high for the
// higher jump, low for a miss.
void JudgeSecondPress(bool jumpedAgain, bool shown) {
  int cue = jump_cue::None;
  if (jumpedAgain) cue = JumpAirFrames <= 2 ? jump_cue::Early : jump_cue::Right;
  else if (SpeedY < 0) cue = jump_cue::Late;
  if (cue == jump_cue::None) return;
  JumpCue = cue;
  JumpCueFrames = jump_cue::ShowFrames;
  if (shown) PlaySfx(2, cue == jump_cue::Right ? 2.0f : 0.6f, 0.7f, 0);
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
  if (JumpCueFrames > 0) JumpCueFrames -= 1;
  if (landed) JumpAirFrames = -1;
  else if (JumpAirFrames >= 0) JumpAirFrames += 1;
  const bool pressed = held.jump && !JumpHeld;
  const bool inJump = JumpAirFrames > 0;
  bool jumped = false;
  if (JumpWindow > 0) {
    JumpWindow -= 1;
    if (pressed) {
      SpeedY = -4;
      GravityTick = 0;
      JumpHeld = 1;
      StartEffect(2, shown);
      jumped = true;
    }
  }
  // Judged once a press: a late one held on is not judged again each frame.
  if (pressed && inJump && !JumpDownBefore) JudgeSecondPress(jumped, shown);
  if (jumped && !inJump) JumpAirFrames = 0;
  JumpDownBefore = held.jump ? 1 : 0;
  if (!held.jump) JumpHeld = 0;
}
