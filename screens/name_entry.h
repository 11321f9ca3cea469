// The name entry that follows every game: edits PlayerName, offering the
// last name used.
#pragma once

// Asks for the player's name frame by frame until Return, Escape or a left
// click confirms it; there is no cancel. PlayerName holds the name on return.
void EnterName();

// Whether a typed character may join a name: only what the score file can
// keep, codes 32 to 255 except the field separator "|".
bool NameAcceptsChar(int code);
