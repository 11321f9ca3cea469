// What this game gives the framework: its constants, week included, in
// DescribeGame, and the calls the framework makes (util/hosted_game.h).
// Letterfall plays with the framework's word list (usesWords: loaded at
// start-up, and without it the title says the game cannot start) and keeps
// a replay of every record (its keys a frame, re-simulated headless).
#pragma once

#include "stored_runs.h"
#include "round_rules.h"
#include "util/hosted_game.h"   // the calls the framework makes, and the values a game writes

// The game's constants.
inline GameDescription DescribeGame() {
  GameDescription game;
  game.week = 266;
  game.name = "Letterfall";
  game.shortName = "Fall";
  game.title = "Spell Before the Rack Fills";
  game.key = "KEDG7FF9";
  game.playerCount = 1;
  game.badgesPerRow = 4;
  game.loadAssets = LoadGameAssets;
  game.actionLetters = kActionLetters;
  game.resimulate = ResimulateSlice;
  game.replayStart = RoundStart;
  game.keepsReplays = true;
  game.usesWords = true;
  game.worldTable = true;
  game.scoreServer = "http://127.0.0.1:8080";
  return game;
}
