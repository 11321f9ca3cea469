// The local score table's file "nuscores.dat" in the game's folder: the
// score service's account on line 1, then one record per line, every line
// scrambled.
#pragma once

#include <memory>
#include <string>

#include "scores/scores.h"

// Parts a record line's main fields from its 30 Best values; it holds no "|".
inline const std::string RecordMarker = "&@(+\xA5!Q38mR6=";
inline const std::string ScoreFileName = "nuscores.dat";

// Reads the table, the account and PlayerName (the first record's name) from
// the game's folder. A missing file changes nothing; lines that do not verify
// are skipped.
void LoadScores();
// Writes the account and every record, newest first, through a temporary
// file, so a failed write keeps the previous file whole. False on failure.
bool SaveScores();

// A record as one unscrambled line: Score|Name|Badges|Timestamp|Level|
// GameMode|GameFlags|Quit, the marker, then Best[1..30] joined by "|".
std::string RecordLine(const Scores& record);
// The record an unscrambled line holds, or nullptr when its main part has no "|".
std::shared_ptr<Scores> ReadRecordLine(const std::string& line);
