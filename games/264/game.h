// What a game gives the framework: its constants and the three calls the
// framework makes, in the order it makes them. The shell (app/) is the only
// part of the framework that includes this header: at start-up it calls
// MakeGameTables, which hands the constants and the asset loader over
// (HostGame), and the title screen calls PlayGame. A new week's game is this
// list filled in, its play loop and its assets.
#pragma once

#include "util/game_identity.h"   // the framework's side: the values a game writes

// Start-up, before anything else uses the game: hands the framework the
// game's constants and its asset loader, makes the game's tables and resets
// the values of the game in progress (CurrentScore and the rest).
void MakeGameTables();
// Every display set-up, after the common assets: the engine test, then the
// game's images (GameLogo among them) and levels. Images belong to the open
// display, so this runs again after every "Apply".
void LoadGameAssets();
// One whole game from its first level to its score record; called by the
// title screen with PauseState 1 and returns when the game is over.
void PlayGame();
// A stored run (a record's replay, a level's demo) played in the real play
// loop, drawn and with sound, level screens included, its held actions in
// place of the controls, until they run out, the game ends or hooks.stop
// says so; hooks.drawOver draws the shell's caption over each frame. The
// values of the game in progress are as before afterwards; nothing is
// recorded.
void PlayStoredRun(const InputScript& run, const PlaybackHooks& hooks);
// The same run headless, for the framework's checks (DescribeGame hands it
// over): a slice of at most `frames` frames at a time, in a state of its own
// swapped in and out, so the live game, the screen's tint and draw state and
// the shared random numbers are as before.
void ResimulateSlice(RunCheck& check, size_t frames);
// The whole run headless at once, for tools and tests.
bool ResimulateStoredRun(const InputScript& run, RunOutcome& outcome);
// The title's attract mode, after 30 seconds without input: the next demo
// as a stored run for PlayStoredRun, its notes saying where it starts;
// false when the game has none to show. Which demos there are and the
// order they come in are the game's own (here: title_demos.h).
bool NextDemo(InputScript& run);

// The letters of the actions in stored inputs: left, right, run, jump.
inline constexpr char ActionLetters[] = "LRZJ";

// The game's constants.
inline GameDescription DescribeGame() {
  GameDescription game;
  game.name = "Pogwin";
  game.shortName = "Zib";
  game.title = "Zibbing for Glory";
  game.key = "7QM2RV8T";
  game.playerCount = 4;
  game.badgesPerRow = 16;
  game.loadAssets = LoadGameAssets;
  game.actionLetters = ActionLetters;
  game.resimulate = ResimulateSlice;
  game.keepsReplays = true;
  return game;
}
