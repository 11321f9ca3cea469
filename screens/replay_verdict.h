// The verdict on a record's replay once re-simulated, shared by the Hiscore
// page's details, which step the run a slice a frame, and the checks that
// run replays outside the program.
#pragma once

#include <cstdint>

#include "scores/scores.h"
#include "screens/score_display.h"
#include "util/input_script.h"

// A finished check of a replay against its record: Damaged when the game
// could not run it, Watchable when it ended with the record's score and,
// where the replay's notes name them, the level reached and the lives left;
// else Differs.
ReplayVerdict VerdictOfCheck(int64_t recordScore, const RunCheck& check);

// The whole verdict at once: the record's replay read and re-simulated to
// its end. outcome is where it ended (untouched when it did not run).
ReplayVerdict JudgeRecordReplay(const Scores& record, RunOutcome& outcome);
