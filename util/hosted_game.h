// The calls the framework makes into the game it hosts. Every week's game
// defines them (its game.h includes this header) and the shell makes them;
// the program of each week links its own game, so the framework itself is
// built once, with no week in it.
#pragma once

#include "util/game_identity.h"
#include "util/input_script.h"

// Start-up, before anything else uses the game: hands the framework the
// game's constants (HostGame(DescribeGame())), makes the game's tables and
// resets the values of the game in progress (CurrentScore and the rest).
void MakeGameTables();
// Every display set-up, after the common assets: the engine test, then the
// game's images (GameLogo among them). Images belong to the open display, so
// this runs again after every "Apply".
void LoadGameAssets();
// One whole game from its start to its score record; called by the title
// screen with PauseState 1 and returns when the game is over.
void PlayGame();
// A stored run (a record's replay, a level's demo) played in the real play
// loop, drawn and with sound, its held actions in place of the controls,
// until they run out, the game ends or hooks.stop says so; hooks.drawOver
// draws the shell's caption over each frame. The values of the game in
// progress are as before afterwards; nothing is recorded. A game that keeps
// no runs plays none.
void PlayStoredRun(const InputScript& run, const PlaybackHooks& hooks);
// The title's attract mode, after 30 seconds without input: the next demo
// as a stored run for PlayStoredRun, its notes saying where it starts;
// false when the game has none to show. Which demos there are and the order
// they come in are the game's own.
bool NextDemo(InputScript& run);
