// The game's images, loaded from the current folder (the game's own, set by
// the display set-up).
#pragma once

// Loads GameLogo, replacing the old handle; a missing logo gets a log line
// (the game plays without it: its tiles are drawn, not loaded).
void LoadGameImages();
