// What the title screen shows: the panel sliding in from the right with its
// tabs and the Hiscore or About page, the settings hints in the top-left
// corner, the start prompt, the "Play" label and the game logo. Placed from
// the front end's state (app/front_end.h); canvas pixels.
#pragma once

#include <string>

// Replaces in the score service's account name and password every
// character that could break the score file's fields or a request.
void CleanAccountTexts();
// The panel, its tabs and the page of FrontPage. A held tab key (1/F1,
// 3/F3, and 2/F2 in a game with a world table) or a click on a tab turns the
// page, once per TabLatch.
void DrawTitlePanel();
// "Hit [Tab] for settings" (blinking yellow while the width setting is 800)
// and the three lines under it.
void DrawSettingsHints();

// How far the slide still has to go: 800 at its start, 0 once it is over.
int SlideOffset();
// The middle of the area left of the panel.
int TitleMiddleX();
// "Press Start (<key>) To Begin", rising from below to the middle line.
void DrawStartPrompt();
// The start prompt's text, naming player 1's first fire key.
std::string StartPromptText();
struct LabelRect {
  int x, y, width, height;
};
// Where "Play" stands this frame; a click inside selects the mode.
LabelRect PlayLabelRect();
// "Play", dropping from above; bright while its mode is the one chosen.
void DrawPlayLabel();
// The game's logo (a centre-handled image), rising from below so that its
// bottom ends on the middle line.
void DrawTitleLogo(int image);
