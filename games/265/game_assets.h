// The game's images, loaded from the current folder (the game's own, set by
// the display set-up).
#pragma once

#include <string>

// Loads GameLogo and GameSprites, replacing the old handles. A sheet with
// fewer cells than sprite::SheetCells is not kept (its handle is 0); each
// image missing or too small gets one line in the log.
void LoadGameImages();
// Empty when the game can be played; else the file name that stops it.
std::string MissingGameImage();
