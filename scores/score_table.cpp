#include "scores/score_table.h"

#include <vector>

#include "util/game_identity.h"
#include "platform/platform.h"
#include "scores/read_integer.h"
#include "scores/scramble.h"
#include "util/fields.h"

bool ScoreFolderEntered = true;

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

void LoadScores() {
  std::vector<std::string> lines;
  if (!ScoreFolderEntered || !plat::ReadLines(ScoreFileName, lines)) return;
  // An empty file still has a first line: an empty one, which does not verify.
  const std::string account = Unscramble(lines.empty() ? "" : lines[0], GameKey);
  OnlineUser = GetField(account, "|", 1);
  OnlinePassword = GetField(account, "|", 2);
  LocalScores.clear();
  bool first = true;
  for (size_t n = 1; n < lines.size(); ++n) {
    const std::string line = lines[n].size() > 2 ? Unscramble(lines[n], "") : lines[n];
    std::shared_ptr<Scores> record = ReadRecordLine(line);
    if (!record) continue;
    if (first) PlayerName = record->Name;
    first = false;
    LocalScores.push_back(record);
  }
  SortScores(LocalScores);
}

bool SaveScores() {
  if (!ScoreFolderEntered) return false;
  std::vector<std::string> lines;
  lines.push_back(Scramble(OnlineUser + "|" + OnlinePassword, GameKey));
  SortScores(LocalScores);
  for (const std::shared_ptr<Scores>& record : LocalScores) lines.push_back(Scramble(RecordLine(*record), ""));
  return plat::WriteLinesAtomic(ScoreFileName, lines);
}
