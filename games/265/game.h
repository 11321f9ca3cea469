// What this game gives the framework: its constants, week included, in
// DescribeGame, and the calls the framework makes (declared in
// util/hosted_game.h and defined by the game: MakeGameTables at start-up,
// which hands the constants and the asset loader over through HostGame,
// LoadGameAssets at every display set-up, PlayGame from the title, and
// PlayStoredRun and NextDemo, which Moonpail keeps empty: it records no runs,
// so its records show no replay line, and has no demos; see week 264 for a
// game that plays its replays and demos and names its action letters, its
// headless re-simulation and keepsReplays here).
//
// A NEW WEEK: tools/new_week.sh sets the week, the names, the title line and
// a new eight-character scramble key (it keeps one week's score file apart
// from another's); change the players whose controls the settings panel
// lists and the badges a score row shows (one per cell of
// assets/<week>/badges.txt). The window shows "#<week> : <name> <short name>".
#pragma once

#include "util/hosted_game.h"   // the calls the framework makes, and the values a game writes

// The game's constants.
inline GameDescription DescribeGame() {
  GameDescription game;
  game.week = 265;
  game.name = "Moonpail";
  game.shortName = "Pail";
  game.title = "Catch the Falling Moonlight";
  game.key = "L4Q8NW2H";
  game.playerCount = 1;
  game.badgesPerRow = 4;
  game.loadAssets = LoadGameAssets;
  return game;
}
