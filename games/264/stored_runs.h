// Stored runs of this game: the held actions of every play frame of the
// game in progress are kept, so its record gets a replay; a stored run
// (a replay or a level's demo) plays back in the real play loop or headless
// through the same frame. The format is the framework's
// (util/input_script.h) with the letters L (left), R (right), Z (run) and
// J (jump); the notes "Level" and "Mode" say where a run starts (1 and 0
// when absent).
#pragma once

#include <cstdint>
#include <vector>

#include "game.h"
#include "play_step.h"
#include "playback.h"
#include "util/input_script.h"

uint32_t ActionMask(const HeldActions& held);
HeldActions HeldOfMask(uint32_t mask);

// ---- one game: the actions held in each play frame so far (live play
// only; emptied when a game starts)
extern std::vector<uint32_t> RecordedFrames;
// Called by the shown frame with the actions it used.
void RecordPlayFrame(const HeldActions& held);
// The game played so far as a stored run, with where it started and how it
// stands now (the notes "Level", "Mode", "Reached", "Lives").
InputScript RecordedRun();

