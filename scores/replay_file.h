// Every record's replay: the input of its game in the stored-input format
// (util/input_script.h), one file per record in replays/ beside the score
// file, named after the record's timestamp, so an older program reading the
// same folder sees nothing new. The file's notes name the week and the
// record (its name, score and timestamp) besides what the game needs.
#pragma once

#include <string>
#include <vector>

#include "scores/scores.h"
#include "util/input_script.h"

inline const std::string ReplayFolderName = "replays/";

// "replays/<Timestamp>.keys", relative to the game's folder.
std::string ReplayFileName(const Scores& record);

// A record's second is its own: a record that would share it with another
// record of LocalScores, or with a replay file already there (another
// copy's game, or a record since pruned), moves on to the next free second,
// so two games ending in one second each find their own replay and none is
// written over. The file name is claimed as the file appears.

// Writes a new record's replay whole or not at all, the way the score file
// is written but never over an existing file; the record's Timestamp may move
// on a few seconds first, as above, so save the record after. false when it
// was not saved (no folder entered, no replays folder, a failed write), which
// is logged with the file.
bool SaveRecordReplay(Scores& record, InputScript run);
// The lines of the record's replay file: the run with the notes that name
// the week and the record (its name, score and timestamp).
std::vector<std::string> RecordReplayLines(const Scores& record, InputScript run);
// For a new record that has no replay to save: moves its Timestamp past
// seconds whose replay file is there, so no other game's replay is taken
// for its own.
void MakeRecordSecondOwn(Scores& record);

enum class ReplayState { Ready, Missing, Damaged };
// Reads the record's replay with the game's action letters. Damaged: a
// file that does not read as stored input, or belongs to another record
// (its timestamp note differs).
ReplayState LoadRecordReplay(const Scores& record, const std::string& letters, InputScript& run);

// Removes the record's replay, as the record leaves table. Records saved in
// one second before seconds were kept apart share one file: it stays while
// another record of table holds that second, and goes with the last of them.
void DeleteRecordReplay(const Scores& record, const ScoresList& table);
