// What this game gives the framework: its constants, week included, in
// DescribeGame, and the calls the framework makes (declared in
// util/hosted_game.h and defined here: MakeGameTables at start-up, which
// hands the constants and the asset loader over through HostGame,
// LoadGameAssets at every display set-up, PlayGame from the title,
// PlayStoredRun for replays and demos, and NextDemo for the title's attract
// mode, whose demos and their order are this game's: title_demos.h). Every
// program of the series runs on the same framework; this week's program
// links this game.
#pragma once

#include "util/hosted_game.h"   // the calls the framework makes, and the values a game writes

// A stored run headless, for the framework's checks (DescribeGame hands it
// over): a slice of at most `frames` frames at a time, in a state of its own
// swapped in and out, so the live game, the screen's tint and draw state and
// the shared random numbers are as before.
void ResimulateSlice(RunCheck& check, size_t frames);
// The whole run headless at once, for tools and tests.
bool ResimulateStoredRun(const InputScript& run, RunOutcome& outcome);
// Where a run starts as its re-simulation reads it ("level 3 mode 0"; level
// 0 when it names none that exists), for the score server's checker.
std::string ReplayStart(const InputScript& run);

// Development builds, after the rebuilt assets were reloaded: the level in
// play laid out again from the new sheet, the player at its start.
void RelayLevelInPlay();

// The letters of the actions in stored inputs: left, right, run, jump.
inline constexpr char ActionLetters[] = "LRZJ";

// The game's constants.
inline GameDescription DescribeGame() {
  GameDescription game;
  game.week = 264;
  game.name = "Pogwin";
  game.shortName = "Zib";
  game.title = "Zibbing for Glory";
  game.key = "7QM2RV8T";
  game.playerCount = 4;
  game.badgesPerRow = 16;
  game.loadAssets = LoadGameAssets;
  game.actionLetters = ActionLetters;
  game.resimulate = ResimulateSlice;
  game.replayStart = ReplayStart;
  game.keepsReplays = true;
  game.sourcesReloaded = RelayLevelInPlay;
  return game;
}
