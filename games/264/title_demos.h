// The title's demos of this game: the shipped level inputs, installed in
// "demos/" of the game's folder, each with the note "Level: N" naming the
// level it completes; shown in turn, in name order, from one picked at
// random. NextDemo (game.h) gives the framework the next one to show.
#pragma once

#include "util/input_script.h"

inline constexpr const char* DemoFolderName = "demos/";

// ---- whole run: the demo shown next, from 1 in name order (0: pick one)
extern int NextDemoTurn;
