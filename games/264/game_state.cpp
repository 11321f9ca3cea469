/*
 * Holds the asset handles, one game's values and one level's player state. MakeGameTables first
 * hands the game's description to the framework through HostGame, sizes both level tables to 1024
 * entries and clears mode, level and flags. It then leaves the score, lives and every per-level
 * value to ResetGameState, the same call that starts each new game.
 */
#include "game_state.h"

#include "game.h"

int GameSprites = 0;
int LevelImages = 0;
int StatusFont = 0;

int GameState = 0;
int Lives = 20;
int LevelNumber = 1;
int DeathCount = 0;

std::vector<int> LevelGrid;
std::vector<int> TileTimers;
int PlayerX = 0, PlayerY = 0;
int PlayerAnim = 0;
int SpeedX = 0;
int SpeedY = 0;
int Facing = 0;
int GravityTick = 0;
int JumpWindow = 0;
int JumpHeld = 0;
// -1 means no jump is in progress; 0 would read as a jump that has just left the ground.
int JumpAirFrames = -1;
int JumpDownBefore = 0;
int JumpCue = 0;
int JumpCueFrames = 0;
int DeathTimer = 0;
int PickupsNow = 0, PickupsBefore = 0;
int SwingPhase = 0;
int CycleA = 0;
int CycleB = 0;

void MakeGameTables() {
  HostGame(DescribeGame());
  LevelGrid.assign(1024, 0);
  TileTimers.assign(1024, 0);
  CurrentGameMode = 0;
  CurrentLevel = 0;
  CurrentGameFlags = 0;
  ResetGameState();   // the score, badges and counters with the rest of a game's state
}

void ResetGameState() {
  GameState = 0;
  CurrentScore = 0;
  CurrentBadges = 0;
  CurrentBest.assign(31, 0);
  Lives = 20;
  LevelNumber = 1;
  DeathCount = 0;
  PlayerAnim = 0;
  SpeedX = SpeedY = 0;
  Facing = 0;
  GravityTick = 0;
  JumpWindow = 0;
  JumpHeld = 0;
  JumpAirFrames = -1;
  JumpDownBefore = 0;
  JumpCue = jump_cue::None;
  JumpCueFrames = 0;
  DeathTimer = 0;
  PickupsNow = PickupsBefore = 0;
  SwingPhase = 0;
  CycleA = CycleB = 0;
}
