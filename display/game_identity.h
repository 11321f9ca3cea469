// What the framework derives from the game's constants: the caption and the
// folders of the runtime tree.
#pragma once

#include <string>

// ---- whole run
// "#264 : Pogwin Zib": the window title, the log banner and the pause menu's caption.
extern const std::string WindowTitle;

// The game's own folder inside Files/: the week as three digits, then "/".
std::string GameFolder();
// The Files/ folder beside the program, absolute, with a trailing '/'.
std::string FilesFolder();
