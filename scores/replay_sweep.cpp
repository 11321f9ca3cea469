#include "scores/replay_sweep.h"

#include <string>

#include "platform/platform.h"
#include "scores/replay_file.h"
#include "scores/scores.h"
#include "scores/score_table.h"
#include "util/debug_log.h"

namespace {
// "<digits>.keys", the only name a record's replay has.
bool ReplayName(const std::string& name, int64_t& timestamp) {
  const std::string digits = name.substr(0, name.size() - 5);
  if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  timestamp = std::stoll(digits);
  return true;
}

bool RecordHolds(int64_t timestamp) {
  for (const auto& record : LocalScores)
    if (record->Timestamp == timestamp) return true;
  return false;
}
}  // namespace

void SweepReplayFolder(bool tableRead) {
  if (!ScoreFolderEntered) return;
  // Every copy marks the folder, so a later one knows it does not run alone.
  const bool alone = plat::MarkFolderInUse(".");
  plat::RemoveStaleTemporaries(ReplayFolderName);
  // A running copy's record may be saved after its replay, or later still
  // when its save failed: only a copy alone may take a replay for an orphan.
  if (!tableRead || !alone) return;
  int removed = 0;
  for (const std::string& name : plat::ListFiles(ReplayFolderName, ".keys")) {
    int64_t timestamp = 0;
    if (!ReplayName(name, timestamp) || RecordHolds(timestamp)) continue;
    if (plat::DeleteFile(ReplayFolderName + name)) ++removed;
  }
  if (removed > 0) DebugLog("\tReplays Without a Record Removed : " + std::to_string(removed));
}
