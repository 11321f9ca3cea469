/*
 * Judges a record's replay by loading it, re-simulating it to its end and comparing where it ended
 * with the record's score and with any level and lives the replay notes.
 */
#include "screens/replay_verdict.h"

#include <string>

#include "scores/replay_file.h"
#include "util/game_identity.h"

ReplayVerdict VerdictOfCheck(int64_t recordScore, const RunCheck& check) {
  if (!check.ran) return ReplayVerdict::Damaged;
  // A note the replay lacks reads as empty and passes; one it has must equal the value's decimal
  // text, so "12" matches 12 but "012" does not.
  const auto noted = [&](const char* note, long long value) {
    const std::string text = ScriptNote(check.run, note);
    return text.empty() || text == std::to_string(value);
  };
  const RunOutcome& outcome = check.outcome;
  const bool same = outcome.score == recordScore && noted("Reached", outcome.level) && noted("Lives", outcome.lives);
  return same ? ReplayVerdict::Watchable : ReplayVerdict::Differs;
}

ReplayVerdict JudgeRecordReplay(const Scores& record, RunOutcome& outcome) {
  RunCheck check;
  switch (LoadRecordReplay(record, GameActionLetters, check.run)) {
    case ReplayState::Missing: return ReplayVerdict::Missing;
    case ReplayState::Damaged: return ReplayVerdict::Damaged;
    case ReplayState::Ready: break;
  }
  check.ran = ResimulateRun(check.run, check.outcome);
  if (check.ran) outcome = check.outcome;
  return VerdictOfCheck(record.Score, check);
}
