// The game's state, grouped by how long each value lives. Made at start-up
// by MakeGameTables; a round starts from StartRound.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "util/random_sequence.h"

// One letter on the rack.
struct RackLetter {
  char letter = 0;
  bool taken = false;    // in the word being spelled
  int age = 0;           // frames since it arrived (its drop-in animation)
};

// ---- one round (one game)
enum class RoundEnd { None, Time, Quit };
extern RoundEnd RoundState;          // None while the round runs
extern int RoundFrame;               // frames since the round began
extern uint64_t RoundSeed;           // what the round's letters are drawn from
extern RandomSequence RoundDice;
extern std::vector<RackLetter> Rack; // oldest first, at most kRackSize
extern std::vector<int> Spelling;    // the rack slots of the word being spelled, in order
extern std::string Source;           // letters of the word the next arrivals come from
extern int NextArrival;              // frame the next letter arrives on
extern std::set<std::string> WordsMade;
extern std::string BestWord;         // the longest made (the first of that length)
extern int LettersLost;
extern std::string LastWord;         // the last word sent and what came of it, for the screen
extern int LastWordPoints;           // 0: not a word
extern int LastWordFrame;            // when, -1 before the first
extern char Missing;                 // the last letter typed that the rack lacked...
extern int MissingFrame;             // ...and when, -1 before the first

// The start of a round: every value above at its start, the dice seeded.
// Also resets the framework's values of a game in progress.
void StartRound(uint64_t seed);
// The word being spelled.
std::string SpelledWord();
