// The round on screen: the rack's letter tiles, the word being spelled, the
// clock, the score and the words made. Draws only.
#pragma once

#include <string>

void DrawRound();
// A big outlined line across the middle (the end screen's heading).
void DrawRoundHeading(const std::string& text, int cy);
