/*
 * Identifies each record by its record line and merges three record sets by those lines: KeysOf
 * turns a list into its set of lines, and MergeScoreRecords keeps this copy's records first, then
 * adds the file's new ones.
 */
#include "scores/score_merge.h"

#include "scores/record_line.h"

ScoreKeys KeysOf(const ScoresList& list) {
  ScoreKeys keys;
  for (const auto& record : list) keys.insert(RecordLine(*record));
  return keys;
}

void MergeScoreRecords(ScoresList& list, const ScoreKeys& base, const ScoresList& file) {
  const ScoreKeys inFile = KeysOf(file);
  ScoreKeys kept;
  ScoresList merged;
  for (const auto& record : list) {
    const std::string key = RecordLine(*record);
    if (base.count(key) && !inFile.count(key)) continue;   // another copy pruned it
    kept.insert(key);
    merged.push_back(record);
  }
  for (const auto& record : file) {
    const std::string key = RecordLine(*record);
    if (base.count(key) || kept.count(key)) continue;      // ours, or one we pruned
    kept.insert(key);
    merged.push_back(record);
  }
  // The sort is stable, so at equal timestamps this copy's records stay ahead of the file's.
  SortScores(merged);
  list.swap(merged);
}
