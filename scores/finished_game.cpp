#include "scores/finished_game.h"

// The name entry and the score record are not built yet: a finished game
// leaves no record.
void RecordFinishedGame(int) {}
