// The menu Escape opens during play: the frozen game frame turning and
// breathing behind a scatter of the game's caption, with "Continue" and "Quit".
#pragma once

// Runs the menu's own frame loop; 1 continue, 99 quit. Called by the frame
// end with PauseState 2.
int PauseMenu();

// The seed that makes the scattered captions the same in every frame.
inline constexpr unsigned PauseScatterSeed = 37171650;
