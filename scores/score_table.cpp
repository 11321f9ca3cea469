/*
 * Reads and writes the score file: ReadScoreFile streams it into an account line and a record
 * list, LoadScores installs those as the run's state, and SaveScores rereads the file under its
 * lock, merges with MergeScoreRecords, then rewrites it whole. ScoreFileRecords is the state
 * shared between them: a load sets it, and each merge and each successful write replaces it, so it
 * is always the base the next save merges against. ScoreFolderEntered gates every read and write.
 */
#include "scores/score_table.h"

#include <vector>

#include "util/game_identity.h"
#include "platform/platform.h"
#include "scores/scramble.h"
#include "util/debug_log.h"
#include "util/fields.h"

bool ScoreFolderEntered = true;
ScoreKeys ScoreFileRecords;

namespace {

struct ScoreFileContents {
  std::string account;   // line 1, unscrambled
  ScoresList records;    // in file order
};

// Streams the file: a line at a time, so only its records are held.
plat::FileResult ReadScoreFile(ScoreFileContents& contents) {
  bool first = true;
  plat::FileResult read = plat::ReadLines(ScoreFileName, kMaxScoreFileBytes, [&](const std::string& line) {
    if (first) {
      // An empty file still has a first line: an empty one, which does not verify.
      contents.account = Unscramble(line, GameKey);
      first = false;
      return;
    }
    // Longer lines are unscrambled with the default key; one that fails to verify comes back as
    // "XXX", which has no "|", so ReadRecordLine yields nullptr and the line is skipped.
    std::shared_ptr<Scores> record = ReadRecordLine(line.size() > 2 ? Unscramble(line, "") : line);
    if (record) contents.records.push_back(record);
  });
  // A failed read leaves the contents empty, so a partly read file never reaches LocalScores.
  if (!read) contents = ScoreFileContents{};
  return read;
}

std::string FilePath() { return plat::CurrentDir() + ScoreFileName; }

plat::FileResult Failed(const std::string& what, plat::FileResult result) {
  DebugLog("\t" + what + " : " + FilePath() + " : " + result.reason);
  return result;
}

}  // namespace

plat::FileResult LoadScores() {
  if (!ScoreFolderEntered) {
    plat::FileResult result;
    result.reason = "the game's folder could not be entered";
    return result;
  }
  ScoreFileContents contents;
  const plat::FileResult read = ReadScoreFile(contents);
  if (!read) return read.missing ? read : Failed("Scores Not Read", read);
  OnlineUser = GetField(contents.account, "|", 1);
  OnlinePassword = GetField(contents.account, "|", 2);
  // Taken before sorting, so this is the first verified record in file order, not the newest.
  if (!contents.records.empty()) PlayerName = contents.records.front()->Name;
  LocalScores = std::move(contents.records);
  SortScores(LocalScores);
  ScoreFileRecords = KeysOf(LocalScores);
  return read;
}

plat::FileResult SaveScores() {
  plat::FileResult result;
  if (!ScoreFolderEntered) {
    result.reason = "the game's folder could not be entered";
    return Failed("Scores Not Saved", result);
  }
  int lock = 0;
  result = plat::LockFile(ScoreFileName, lock);
  if (!result) return Failed("Scores Not Saved", result);
  ScoreFileContents contents;
  const plat::FileResult read = ReadScoreFile(contents);
  // A missing file skips the merge: the list is written as it stands, and ScoreFileRecords keeps
  // its old base until the write succeeds.
  if (read) {
    MergeScoreRecords(LocalScores, ScoreFileRecords, contents.records);
    // What is in the file now is what the next save merges against.
    ScoreFileRecords = KeysOf(contents.records);
  }
  if (!read && !read.missing) {
    // Writing would lose what it holds.
    plat::UnlockFile(lock);
    result = read;
    result.reason = "not written over, as it cannot be read: " + read.reason;
    return Failed("Scores Not Saved", result);
  }
  std::vector<std::string> lines;
  lines.push_back(Scramble(OnlineUser + "|" + OnlinePassword, GameKey));
  SortScores(LocalScores);
  for (const std::shared_ptr<Scores>& record : LocalScores) lines.push_back(Scramble(RecordLine(*record), ""));
  result = plat::WriteLinesAtomic(ScoreFileName, lines);
  if (result) ScoreFileRecords = KeysOf(LocalScores);
  plat::UnlockFile(lock);
  return result ? result : Failed("Scores Not Saved", result);
}
