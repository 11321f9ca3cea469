#include "scores/replay_file.h"

#include <vector>

#include "platform/platform.h"
#include "scores/score_table.h"
#include "util/debug_log.h"
#include "util/game_identity.h"

std::string ReplayFileName(const Scores& record) {
  return ReplayFolderName + std::to_string(record.Timestamp) + ".keys";
}

bool SaveRecordReplay(const Scores& record, InputScript run) {
  if (!ScoreFolderEntered) return false;
  const std::string file = ReplayFileName(record);
  SetScriptNote(run, "Week", std::to_string(WeekNumber));
  SetScriptNote(run, "Name", record.Name);
  SetScriptNote(run, "Score", std::to_string(record.Score));
  SetScriptNote(run, "Timestamp", std::to_string(record.Timestamp));
  plat::FileResult result;
  if (plat::MakeFolder(ReplayFolderName)) result = plat::WriteLinesAtomic(file, InputScriptLines(run, GameActionLetters));
  else result.reason = "the folder " + ReplayFolderName + " cannot be made";
  const bool saved = result.ok;
  if (!saved) DebugLog("\tReplay Not Saved : " + file + " : " + result.reason);
  return saved;
}

ReplayState LoadRecordReplay(const Scores& record, const std::string& letters, InputScript& run) {
  run = InputScript{};
  std::vector<std::string> lines;
  const plat::FileResult read = ReadInputScriptFile(ReplayFileName(record), lines);
  if (!read) return read.missing ? ReplayState::Missing : ReplayState::Damaged;
  std::string error;
  if (!ReadInputScript(lines, letters, run, error)) return ReplayState::Damaged;
  if (ScriptNote(run, "Timestamp") != std::to_string(record.Timestamp)) return ReplayState::Damaged;
  return ReplayState::Ready;
}

void DeleteRecordReplay(const Scores& record) {
  if (ScoreFolderEntered) plat::DeleteFile(ReplayFileName(record));
}
