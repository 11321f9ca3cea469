// What this game gives the framework: its constants, week included, in
// DescribeGame, and the calls the framework makes (declared in
// util/hosted_game.h and defined by the game: MakeGameTables at start-up,
// which hands the constants and the asset loader over through HostGame,
// LoadGameAssets at every display set-up, PlayGame from the title, and
// PlayStoredRun, which plays a record's replay, and NextDemo, which Moonpail
// keeps empty: it has no demos). Every night is recorded and re-simulates
// exactly (night_replay.h), so its records keep replays and its scores can
// go to the world table.
//
// A NEW WEEK: tools/new_week.sh sets the week, the names, the title line and
// a new eight-character scramble key (it keeps one week's score file apart
// from another's); change the players whose controls the settings panel
// lists and the badges a score row shows (one per cell of
// assets/<week>/badges.txt). The window shows "#<week> : <name> <short name>".
#pragma once

#include "util/hosted_game.h"   // the calls the framework makes, and the values a game writes

// A stored night headless, for the framework's checks (DescribeGame hands it
// over): at most `frames` frames a slice, in values of its own swapped in
// and out, so the live night is as before.
void ResimulateSlice(RunCheck& check, size_t frames);
// The whole night headless at once, for tools, tests and the score server's checker.
bool ResimulateStoredRun(const InputScript& run, RunOutcome& outcome);
// The seed as the re-simulation reads it ("seed 42", "no seed"), for the
// score server's checker (night_replay.cpp).
std::string NightStart(const InputScript& run);

// The letters of the actions in stored nights: left, right, dash.
inline constexpr char ActionLetters[] = "LRZ";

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
  game.actionLetters = ActionLetters;
  game.resimulate = ResimulateSlice;
  game.replayStart = NightStart;
  game.keepsReplays = true;
  // The world table: records (with their replays) go to the score server,
  // which plays each replay again before it lists it.
  game.worldTable = true;
  game.scoreServer = "http://127.0.0.1:8080";
  return game;
}
