// Stored runs on the title screen: a record's replay asked for by the
// details' "Watch", and the demos of the shipped level inputs that play
// after 30 seconds without input. Both run in the game's real play loop and
// come back to the title; neither records a score nor writes a file.
#pragma once

#include <cstdint>

#include "scores/scores.h"

inline constexpr uint32_t IdleBeforeDemoMs = 30000;
// The folder of the demos in the game's folder: the level inputs, one
// "NN-name.keys" per level, level n being the n-th in name order.
inline constexpr const char* DemoFolderName = "demos/";

// Plays the record's replay; Escape or any action key of any player ends it
// early. Nothing happens when the replay cannot be read.
void WatchRecord(const Scores& record);
// Plays the next level's demo under a "Demo" caption with the start
// prompt; any key or click ends it at once, and does nothing else. False
// when there is no demo to play.
bool PlayDemo();
// The level the next demo shows, from 1; demos take the levels in turn.
extern int NextDemoLevel;
