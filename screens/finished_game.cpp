#include "screens/finished_game.h"

#include <memory>

#include "display/save_reports.h"
#include "display/notices.h"
#include "online/score_client.h"
#include "scores/replay_file.h"
#include "util/game_identity.h"
#include "screens/name_entry.h"
#include "scores/score_table.h"
#include "scores/scores.h"

namespace {
// Beside the score file, so the record can be watched. Before the record is
// saved: the replay's name may move the record's second on.
void SaveFinishedGameReplay(Scores& record, const InputScript& run) {
  if (run.frames.empty()) MakeRecordSecondOwn(record);
  else if (!SaveRecordReplay(record, run)) ShowNotice("Replay Not Saved", 1);
}
}  // namespace

void RecordFinishedGame(int quit, const InputScript& run) {
  EnterName();
  auto record = std::make_shared<Scores>();
  record->Score = CurrentScore;
  record->Timestamp = MakeTimestamp();
  record->Badges = CurrentBadges;
  record->Name = PlayerName;
  for (size_t i = 1; i <= 30 && i < CurrentBest.size(); ++i) record->Best[i] = CurrentBest[i];
  record->Level = CurrentLevel;
  record->GameMode = CurrentGameMode;
  record->GameFlags = CurrentGameFlags;
  record->Quit = quit;
  SaveFinishedGameReplay(*record, run);
  LocalScores.push_back(record);
  SortScores(LocalScores);
  // Saved at once as well as at the farewell, so a crash or a killed process
  // later in the session does not lose the game.
  SaveScoresAndReport();
  // With its final second (the replay's name may have moved it on).
  if (GameWorldTable && !run.frames.empty()) SendRecordToWorld(*record, run);
}
