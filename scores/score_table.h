// The local score table's file "nuscores.dat" in the game's folder: the
// score service's account on line 1, then one record per line, every line
// scrambled.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "scores/record_line.h"
#include "scores/score_merge.h"
#include "scores/scores.h"

inline const std::string ScoreFileName = "nuscores.dat";
// A sane file holds a few hundred records, some 400 bytes each; one past this
// is refused whole (and then never written over), so reading it costs a few
// tens of megabytes at worst.
constexpr size_t kMaxScoreFileBytes = size_t{2} << 20;

// ---- whole run
// Whether start-up could enter the game's folder, where the file lives (the
// current folder). Without it the table is neither read nor written, so
// nothing lands beside the program.
extern bool ScoreFolderEntered;
// The records of the file as this copy last read or wrote it: what a save
// merges against (score_merge.h).
extern ScoreKeys ScoreFileRecords;

// Reads the table, the account and PlayerName (the first record's name) from
// the game's folder. A missing file changes nothing; lines that do not verify
// are skipped. A file that cannot be read (too large, unreadable) changes
// nothing either and is logged with the reason.
plat::FileResult LoadScores();
// Under the file's lock: reads the file again, merges into LocalScores the
// records other copies added and drops those they pruned since this copy
// last read or wrote it, then writes the account and every record, newest
// first, through a temporary file of its own, so a failed write keeps the
// previous file whole. A file that cannot be read is not written over, nor
// is one without write permission. A failure is logged with the file and the
// reason and returned; the records stay in LocalScores for the next save.
plat::FileResult SaveScores();
