#include "scores/score_table.h"

#include <vector>

#include "util/game_identity.h"
#include "platform/platform.h"
#include "scores/read_integer.h"
#include "scores/scramble.h"
#include "util/debug_log.h"
#include "util/fields.h"

bool ScoreFolderEntered = true;
ScoreKeys ScoreFileRecords;

std::string RecordLine(const Scores& record) {
  std::string line = std::to_string(record.Score) + "|" + record.Name + "|" +
                     std::to_string(record.Badges) + "|" + std::to_string(record.Timestamp) + "|" +
                     std::to_string(record.Level) + "|" + std::to_string(record.GameMode) + "|" +
                     std::to_string(record.GameFlags) + "|" + std::to_string(record.Quit) + RecordMarker;
  for (size_t i = 1; i <= 30; ++i) {
    // A record whose Best array was cut short writes zeros, not past its end.
    line += std::to_string(i < record.Best.size() ? record.Best[i] : 0);
    if (i < 30) line += "|";
  }
  return line;
}

std::shared_ptr<Scores> ReadRecordLine(const std::string& line) {
  const std::string main = GetField(line, RecordMarker, 1);
  if (main.find('|') == std::string::npos) return nullptr;
  const size_t marker = line.find(RecordMarker);
  const std::string values = marker == std::string::npos ? "" : line.substr(marker + RecordMarker.size());
  auto record = std::make_shared<Scores>();
  record->Score = ReadInteger(GetField(main, "|", 1));
  record->Name = Trim(GetField(main, "|", 2));
  record->Badges = ReadAbsInt32(GetField(main, "|", 3));
  record->Timestamp = ReadInteger(GetField(main, "|", 4));
  record->Level = ReadAbsInt32(GetField(main, "|", 5));
  record->GameMode = ReadAbsInt32(GetField(main, "|", 6));
  record->GameFlags = ReadAbsInt32(GetField(main, "|", 7));
  record->Quit = ReadAbsInt32(GetField(main, "|", 8));
  for (int i = 1; i <= 30; ++i) record->Best[static_cast<size_t>(i)] = ReadAbsInt32(GetField(values, "|", i));
  return record;
}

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
    std::shared_ptr<Scores> record = ReadRecordLine(line.size() > 2 ? Unscramble(line, "") : line);
    if (record) contents.records.push_back(record);
  });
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
