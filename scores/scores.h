// Score records and the local table that holds every table's records, with
// the names the score file keeps. A table is the set of records that agree on
// (Level, GameMode, GameFlags); all of them share one list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scores/timestamp.h"

// One finished game. Numbers start at 0, the name empty, Best holds 31 zeros
// (entries 1-30 used; Best[30] == 1 marks a completed game).
struct Scores {
  int64_t Score = 0;
  int64_t Timestamp = 0;                  // calendar seconds (scores/timestamp.h)
  int32_t Badges = 0;                     // bit b-1 set: badge b (1..16) earned
  std::string Name;
  std::vector<int32_t> Best;              // 31 entries
  int32_t Level = 0;                      // the table key: Level, GameMode, GameFlags
  int32_t GameMode = 0;
  int32_t GameFlags = 0;
  int32_t Quit = 0;                       // 1: ended from the pause menu

  Scores();
  // other.Timestamp - Timestamp truncated to 32 bits, so an ascending sort
  // puts the newest first; 1 when other is not a record (nullptr).
  int32_t Compare(const Scores* other) const;
};

using ScoresList = std::vector<std::shared_ptr<Scores>>;

// ---- whole run
extern ScoresList LocalScores;            // every table's records, newest first
extern std::string PlayerName;            // offered by the name entry, stored in new records
extern std::string OnlineUser;            // the score service's account, kept in the file only
extern std::string OnlinePassword;

// Makes the whole-run score state afresh: an empty list, PlayerName "Player",
// an empty account, no file read yet.
void MakeScoreTables();

// Stable sort by Compare: newest first, equal timestamps keep their order.
void SortScores(ScoresList& list);
