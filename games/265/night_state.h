// The game's own state, grouped by how long each value lives. Made at
// start-up by MakeGameTables; a night starts from StartNight.
//
// A NEW WEEK: replace these values with its own game's, keeping the groups.
#pragma once

#include <cstdint>
#include <vector>

#include "util/random_sequence.h"

// ---- whole run, replaced at every display set-up (0 while not loaded; the
// logo, GameLogo, is the framework's: util/game_identity.h)
extern int GameSprites;   // "gfx.png", 8 x 4 cells of 16 x 16 (sprites.h)

// What falls from the sky.
enum class FallerKind { Drop, Star, Rock };
struct Faller {
  FallerKind kind = FallerKind::Drop;
  int x = 0, y = 0;     // top-left of its 64 x 64 box, field pixels
  int speedX = 0;       // stars drift sideways and bounce off the edges
  int speedY = 0;       // field pixels a frame, downward
};

// ---- one night (one game)
enum class NightEnd { None, Dawn, Lost, Quit };
extern NightEnd NightState;       // None while the night runs
extern int NightFrame;            // frames since the night began
extern int Hearts;                // lives left, from kStartHearts
extern int PipX;                  // Pip's left edge, field pixels (0-960)
extern int PipStep;               // walking animation counter, 0 standing
extern int HurtTimer;             // frames left of the flashing after a rock
extern int Chain;                 // catches since the last miss or hit
extern int DropsCaught, StarsCaught, BestChain;
extern std::vector<Faller> Fallers;
extern RandomSequence NightDice;  // the night's own dice, seeded by StartNight: the
                                  // project's generator, so a night replays on any machine
extern uint64_t NightSeed;        // the seed the night started from, kept in its replay
// The actions held in each frame of the night so far (live play only), bit
// 0 left, 1 right, 2 dash, for the record's replay.
extern std::vector<uint32_t> NightInputs;

// The start of a night: every value above at its start, the dice seeded.
// Also resets the framework's values of a game in progress.
void StartNight(uint64_t seed);
// The same for the night's own values only, the framework's left alone (a
// headless re-simulation beside a live game).
void StartNightRules(uint64_t seed);
