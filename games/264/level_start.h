// Starting a level: the backdrop tint, the level's tiles, and the level
// screen (or, after the last level, the completion screen).
#pragma once

#include <cstdint>
#include <string>

// What a level or completion screen says, and what it does to the score.
struct LevelScreen {
  std::string lines[3];   // centred 80 pixels apart; an empty line is not drawn
  int64_t scoreChange = 0;  // added to CurrentScore by StartLevel (ScoreSum)
};
// reason 0: started or restarted; 1: reached through the previous level's exit.
LevelScreen LevelScreenFor(bool completion, int level, int reason, int lives);

// Picks BackdropTarget: factors from {0, 0.2, 0.4, 0.6, 0.8}, drawn again
// until their sum lies above 0 and below 1.3.
void ChooseBackdropTarget();

// Starts level `level` (1-400; outside that only the tint changes, but for
// level 401 reached through an exit, the end of the sheet): decodes its cell
// into the grid and the player's start, applies the restart penalty, and on
// a completion cell, a cell without a start or the end of the sheet shows
// the completion screen and sets GameState to 993. shown: draws and
// presents the screen and waits 1.2 s (1.5 s for the completion), with
// effect 7, after a new backdrop tint; otherwise none of that, for headless
// stepping.
void StartLevel(int level, int reason, bool shown = true);
// Set by StartLevel when it showed a screen; the play frame clears it.
extern bool LevelScreenShown;

// "Score : " and "Lives : " reading upward in the left and right margins.
void DrawStatusTexts();
