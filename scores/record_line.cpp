/*
 * Turns a Scores record into one text line and back: eight '|'-separated fields, then
 * RecordMarker, then Best[1] to Best[30] separated by '|'. ReadRecordLine reads the fields in the
 * order RecordLine writes them, and a field that holds no digits reads as 0.
 */
#include "scores/record_line.h"

#include "scores/read_integer.h"
#include "util/fields.h"

std::string RecordLine(const Scores& record) {
  std::string line = std::to_string(record.Score) + "|" + record.Name + "|" +
                     std::to_string(record.Badges) + "|" + std::to_string(record.Timestamp) + "|" +
                     std::to_string(record.Level) + "|" + std::to_string(record.GameMode) + "|" +
                     std::to_string(record.GameFlags) + "|" + std::to_string(record.Quit) + RecordMarker;
  // Best[0] is never written; on reading, fields 1 to 30 of the values part go to Best[1] to
  // Best[30].
  for (size_t i = 1; i <= 30; ++i) {
    // A record whose Best array was cut short writes zeros, not past its end.
    line += std::to_string(i < record.Best.size() ? record.Best[i] : 0);
    if (i < 30) line += "|";
  }
  return line;
}

std::shared_ptr<Scores> ReadRecordLine(const std::string& line) {
  const std::string main = GetField(line, RecordMarker, 1);
  // A main part with no '|' is not taken for a record, so the caller gets null.
  if (main.find('|') == std::string::npos) return nullptr;
  const size_t marker = line.find(RecordMarker);
  // Without the marker, values stays empty.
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
