// A score record as the file keeps it: one line of text, before scrambling.
#pragma once

#include <memory>
#include <string>

#include "scores/scores.h"

// Parts a record line's main fields from its 30 Best values; it holds no "|".
inline const std::string RecordMarker = "&@(+\xA5!Q38mR6=";

// A record as one unscrambled line: Score|Name|Badges|Timestamp|Level|
// GameMode|GameFlags|Quit, the marker, then Best[1..30] joined by "|".
std::string RecordLine(const Scores& record);
// The record an unscrambled line holds, or nullptr when its main part has no "|".
std::shared_ptr<Scores> ReadRecordLine(const std::string& line);
