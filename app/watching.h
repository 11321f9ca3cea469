// Stored runs on the title screen: a record's replay asked for by the
// details' "Watch", and the game's demos that play after 30 seconds without
// input. Both run in the game's real play loop and come back to the title;
// neither records a score nor writes a file.
#pragma once

#include <cstdint>

#include "scores/scores.h"
#include "util/input_script.h"

inline constexpr uint32_t IdleBeforeDemoMs = 30000;

// Plays the record's replay; Escape or any action key of any player ends it
// early. Nothing happens when the replay cannot be read.
void WatchRecord(const Scores& record);
// The same for a replay fetched from the world table.
void WatchRun(const InputScript& run);
// Plays the game's next demo (its NextDemo) under a "Demo" caption with the
// start prompt; any key or click ends it at once, and does nothing else.
// False when the game has no demo to show.
bool PlayDemo();
