#include "scores/replay_file.h"

#include <vector>

#include "platform/platform.h"
#include "scores/score_table.h"
#include "util/debug_log.h"
#include "util/game_identity.h"

std::string ReplayFileName(const Scores& record) {
  return ReplayFolderName + std::to_string(record.Timestamp) + ".keys";
}

namespace {
// Games end seconds apart; a minute of seconds all taken is a folder gone
// wrong, and the replay is then not saved rather than saved over another.
constexpr int kSecondsToTry = 60;

bool AnotherRecordHolds(const Scores& record, int64_t timestamp, const ScoresList& table) {
  for (const auto& other : table)
    if (other.get() != &record && other->Timestamp == timestamp) return true;
  return false;
}

// The first second from the record's own that no other record of the table holds.
void SkipHeldSeconds(Scores& record) {
  for (int n = 0; n < kSecondsToTry && AnotherRecordHolds(record, record.Timestamp, LocalScores); ++n)
    ++record.Timestamp;
}
}  // namespace

std::vector<std::string> RecordReplayLines(const Scores& record, InputScript run) {
  SetScriptNote(run, "Week", std::to_string(WeekNumber));
  SetScriptNote(run, "Name", record.Name);
  SetScriptNote(run, "Score", std::to_string(record.Score));
  SetScriptNote(run, "Timestamp", std::to_string(record.Timestamp));
  return InputScriptLines(run, GameActionLetters);
}

bool SaveRecordReplay(Scores& record, InputScript run) {
  SkipHeldSeconds(record);
  if (!ScoreFolderEntered) return false;
  plat::FileResult result;
  if (!plat::MakeFolder(ReplayFolderName)) result.reason = "the folder " + ReplayFolderName + " cannot be made";
  else for (int n = 0; n < kSecondsToTry; ++n) {
    result = plat::WriteLinesNew(ReplayFileName(record), RecordReplayLines(record, run));
    if (!result.exists) break;
    // Another copy's game, or a pruned record's file not yet gone: the next free second.
    do ++record.Timestamp;
    while (AnotherRecordHolds(record, record.Timestamp, LocalScores));
  }
  const bool saved = result.ok;
  if (!saved) DebugLog("\tReplay Not Saved : " + ReplayFileName(record) + " : " + result.reason);
  return saved;
}

void MakeRecordSecondOwn(Scores& record) {
  // Only a replay file could be taken for its own; another record without
  // one may share the second.
  for (int n = 0; n < kSecondsToTry && ScoreFolderEntered && plat::FileExists(ReplayFileName(record)); ++n)
    ++record.Timestamp;
}

ReplayState LoadRecordReplay(const Scores& record, const std::string& letters, InputScript& run) {
  const plat::FileResult read = ReadInputScriptFile(ReplayFileName(record), letters, run);
  if (!read) return read.missing ? ReplayState::Missing : ReplayState::Damaged;
  if (ScriptNote(run, "Timestamp") != std::to_string(record.Timestamp)) return ReplayState::Damaged;
  return ReplayState::Ready;
}

void DeleteRecordReplay(const Scores& record, const ScoresList& table) {
  if (ScoreFolderEntered && !AnotherRecordHolds(record, record.Timestamp, table))
    plat::DeleteFile(ReplayFileName(record));
}
