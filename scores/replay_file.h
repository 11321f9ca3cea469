// Every record's replay: the input of its game in the stored-input format
// (util/input_script.h), one file per record in replays/ beside the score
// file, named after the record's timestamp, so an older program reading the
// same folder sees nothing new. The file's notes name the week and the
// record (its name, score and timestamp) besides what the game needs.
#pragma once

#include <string>

#include "scores/scores.h"
#include "util/input_script.h"

inline const std::string ReplayFolderName = "replays/";

// "replays/<Timestamp>.keys", relative to the game's folder.
std::string ReplayFileName(const Scores& record);

// Writes the record's replay the way the score file is written (whole or
// not at all); false when it was not saved (no folder entered, no replays
// folder, a failed write), which is logged with the file.
bool SaveRecordReplay(const Scores& record, InputScript run);

enum class ReplayState { Ready, Missing, Damaged };
// Reads the record's replay with the game's action letters. Damaged: a
// file that does not read as stored input, or belongs to another record
// (its timestamp note differs).
ReplayState LoadRecordReplay(const Scores& record, const std::string& letters, InputScript& run);

// Removes the record's replay, as the record leaves the table.
void DeleteRecordReplay(const Scores& record);
