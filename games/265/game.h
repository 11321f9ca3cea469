// What a game gives the framework: its constants and the three calls the
// framework makes, in the order it makes them. The shell (app/) is the only
// part of the framework that includes this header: at start-up it calls
// MakeGameTables, which hands the constants and the asset loader over
// (HostGame), and the title screen calls PlayGame.
//
// A NEW WEEK: keep the three declarations as they are and change the
// constants in DescribeGame: the name and short name (the window shows
// "#<week> : <name> <short name>"), the title line, a new eight-character
// scramble key (it keeps one week's score file apart from another's), the
// players whose controls the settings panel lists, and the badges a score
// row shows (one per cell of assets/<week>/badges.txt).
#pragma once

#include "util/game_identity.h"   // the framework's side: the values a game writes

// Start-up, before anything else uses the game: hands the framework the
// game's constants and its asset loader, makes the game's tables and resets
// the values of the game in progress (CurrentScore and the rest).
void MakeGameTables();
// Every display set-up, after the common assets: the engine test, then the
// game's images (GameLogo among them). Images belong to the open display, so
// this runs again after every "Apply".
void LoadGameAssets();
// One whole game from its start to its score record; called by the title
// screen with PauseState 1 and returns when the game is over.
void PlayGame();
// A stored run (a record's replay, a level's demo) played in the real play
// loop. Moonpail keeps no runs, so it plays none and its records show no
// replay line; a game that records its input plays it here (see week 264)
// and names its action letters, its headless re-simulation and
// keepsReplays in DescribeGame.
void PlayStoredRun(const InputScript& run, const PlaybackHooks& hooks);
// The title's attract mode, after 30 seconds without input: the next demo
// as a stored run for PlayStoredRun; false when there is none. Moonpail has
// none; week 264 shows how a game ships its demos and picks the next.
bool NextDemo(InputScript& run);

// The game's constants.
inline GameDescription DescribeGame() {
  GameDescription game;
  game.name = "Moonpail";
  game.shortName = "Pail";
  game.title = "Catch the Falling Moonlight";
  game.key = "L4Q8NW2H";
  game.playerCount = 1;
  game.badgesPerRow = 4;
  game.loadAssets = LoadGameAssets;
  return game;
}
