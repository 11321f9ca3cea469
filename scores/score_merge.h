// Bringing together what two copies of the program did to one score file:
// every copy keeps its own list and writes it whole, so before writing it
// takes in what the others changed since it last read or wrote the file.
#pragma once

#include <set>
#include <string>

#include "scores/scores.h"

// A record's identity in the file: its record line (the same line is the
// same record, wherever it was made).
using ScoreKeys = std::set<std::string>;
ScoreKeys KeysOf(const ScoresList& list);

// A three-way merge of record sets. base: the records of the file when this
// copy last read or wrote it; list: this copy's records; file: the file's
// records now. A record in base stays only while both still hold it, so one
// pruned by either copy stays pruned and the file does not grow back; a
// record new since base is kept from whichever side added it. list becomes
// the result, newest first; the records it already held stay the same objects.
void MergeScoreRecords(ScoresList& list, const ScoreKeys& base, const ScoresList& file);
