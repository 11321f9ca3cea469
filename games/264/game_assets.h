// The game's three images, loaded from the current folder (the game's own,
// set by the display set-up).
#pragma once

#include <string>

// Loads GameLogo, GameSprites, LevelImages and StatusFont, replacing the old handles. A
// sheet with fewer than 400 cells of 16 x 16, or a level sheet whose first
// cell holds no level, is not kept (its handle is 0); each image missing or
// unusable gets one line in the log.
void LoadGameImages();
// Empty when the game can be played; else the file name that stops it.
std::string MissingGameImage();
