/*
 * Keeps each submission as one file of lines: the record's JSON on the first line, then the
 * replay's lines. KeepInOutbox names the file after the record's timestamp, OutboxFiles lists what
 * waits, ReadOutboxFile rebuilds a Submission from a file, and RemoveFromOutbox deletes it once
 * the server has answered.
 */
#include "online/outbox.h"

#include <string>

#include "platform/platform.h"
#include "util/debug_log.h"
#include "util/input_script.h"

namespace {
const std::string kExtension = ".send";

// The record's line, then the replay's lines; a replay of the longest game
// the reader takes, with room for the notes.
constexpr size_t kMaxOutboxBytes = size_t{64} << 20;

// Splits on '\n' and drops it; a final newline adds no empty line, so "a\nb\n" gives two lines.
std::vector<std::string> ReplayLines(const std::string& replay) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < replay.size()) {
    size_t end = replay.find('\n', start);
    if (end == std::string::npos) end = replay.size();
    lines.push_back(replay.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
}  // namespace

bool KeepInOutbox(const Submission& submission) {
  std::vector<std::string> lines{RecordJson(submission)};
  for (std::string& line : ReplayLines(submission.replay)) lines.push_back(std::move(line));
  plat::FileResult result;
  if (!plat::MakeFolder(OutboxFolderName)) result.reason = "the folder " + OutboxFolderName + " cannot be made";
  else
    for (int64_t second = submission.timestamp; second < submission.timestamp + 100; ++second) {
      result = plat::WriteLinesNew(OutboxFolderName + std::to_string(second) + kExtension, lines);
      if (!result.exists) break;
    }
  if (!result.ok) DebugLog("World Table : record not kept to send : " + result.reason);
  return result.ok;
}

std::vector<std::string> OutboxFiles() {
  std::vector<std::string> files;
  // Names are timestamps: the same width for centuries, so name order is age.
  for (const std::string& name : plat::ListFiles(OutboxFolderName, kExtension)) files.push_back(OutboxFolderName + name);
  return files;
}

bool ReadOutboxFile(const std::string& file, Submission& submission) {
  std::vector<std::string> lines;
  const plat::FileResult result = plat::ReadLines(file, kMaxOutboxBytes, [&](const std::string& line) {
    lines.push_back(line);
  });
  if (!result.ok || lines.empty()) return false;
  std::string replay;
  // The lines after the first form the replay, each given back its '\n'; an empty last line is
  // skipped, so a trailing newline in the file adds nothing.
  for (size_t i = 1; i < lines.size(); ++i)
    if (!(i + 1 == lines.size() && lines[i].empty())) replay += lines[i] + "\n";
  // The replay is set before the record is read, because ReadRecordJson carries the replay over
  // into the submission it fills.
  submission.replay = std::move(replay);
  return ReadRecordJson(lines[0], submission);
}

void RemoveFromOutbox(const std::string& file) {
  if (!plat::DeleteFile(file)) DebugLog("World Table : could not remove " + file);
}
