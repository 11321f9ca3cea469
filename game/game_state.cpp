/*
 * Defines the values the framework reads and the level tables; MakeGameTables gives the grids 1024
 * zeroed entries and the best counters 31, then zeroes the rest.
 */
#include "game/game_state.h"

#include "game/game.h"

int CurrentScore = 0;
int CurrentGameMode = 0;
int CurrentLevel = 0;
int CurrentGameFlags = 0;
int CurrentBadges = 0;
std::vector<int> CurrentBest;
std::vector<int> LevelGrid;
std::vector<int> TileTimers;

void MakeGameTables() {
  LevelGrid.assign(1024, 0);
  TileTimers.assign(1024, 0);
  CurrentBest.assign(31, 0);
  CurrentScore = 0;
  CurrentGameMode = 0;
  CurrentLevel = 0;
  CurrentGameFlags = 0;
  CurrentBadges = 0;
}
