// The night as a stored run: the held actions of every frame of live play
// are kept, so the record gets a replay that any machine plays back to the
// same score (the rules draw only from the night's own seeded sequence).
// The format is the framework's (util/input_script.h) with the letters L
// (left), R (right) and Z (dash); the note "Seed" says how the sky starts.
//
// A NEW WEEK keeps this file's shape: its input as a mask, the night's
// values swapped in and out around a headless slice, the score summed from
// the rules' events.
#pragma once

#include <cstdint>
#include <vector>

#include "night_rules.h"
#include "util/input_script.h"

uint32_t InputMask(const PipInput& input);
PipInput InputOfMask(uint32_t mask);

// Called by the live play loop with the actions of each stepped frame.
void RecordNightInput(const PipInput& input);
// The night played so far as a stored run: its frames and the notes "Seed",
// "Reached" (the level, always 0: one night) and "Lives" (hearts left).
InputScript RecordedNight();
// The seed a run's note names; false when it has none that reads.
bool SeedOfRun(const InputScript& run, uint64_t& seed);

// The points the rules' events are worth: catches, stars and the dawn's
// bonus (which the end screen counts out heart by heart).
int EventPoints(const std::vector<NightEvent>& events);
