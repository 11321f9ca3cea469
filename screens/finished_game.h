// What follows every game: the name entry and the game's score record.
#pragma once

#include "util/input_script.h"

// Asks for the player's name and adds the record of the game just ended to
// the local table; quit is 1 for a game ended from the pause menu, else 0.
// run is the game's input, saved as the record's replay.
void RecordFinishedGame(int quit, const InputScript& run = {});
