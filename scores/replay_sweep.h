// Clearing replays/ of what killed and failed saves leave there.
#pragma once

// At start-up, in the game's folder, once the score table is loaded:
// removes the temporary files of killed replay saves, and, when tableRead
// (the table holds what the score file holds, or there is no file) and no
// other copy of the program runs on this folder, the replays whose record
// is in no table. Such a replay's record was never saved (a kill between
// the two saves, a score file that could not be written), and its notes are
// plain text anyone can edit, so no record is made from them: it is
// pruned, and the log says how many went.
void SweepReplayFolder(bool tableRead);
