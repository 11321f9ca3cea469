// Rounds kept as replays: each frame's keys recorded as the round is played,
// stored with the record, re-simulated headless (the round's seed and the
// word list make the same letters arrive) and played back drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "util/input_script.h"

// The keys of every frame of the round being played.
extern std::vector<uint32_t> RecordedFrames;

void RecordRoundFrame(uint32_t pressed);
// The round as a stored run: its frames, and its seed in a "Seed" note.
InputScript RecordedRun();
// A slice of a stored run's re-simulation (GameDescription::resimulate).
void ResimulateSlice(RunCheck& check, size_t frames);
// The round's seed as the re-simulation reads it ("seed 42"; 0 when none
// reads): GameDescription::replayStart.
std::string RoundStart(const InputScript& run);
