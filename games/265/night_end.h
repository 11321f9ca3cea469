// How a night ends on screen, before the name entry: "Dawn!" with the dawn
// bonus counted into the score heart by heart, or "All Hearts Lost", the
// score, and a key to go on. A night quit from the pause menu shows its end
// only for a moment.
//
// A NEW WEEK: keep the shape (the last picture, how the game ended, what
// the end pays, the score, a key to go on); change the words and the count.
#pragma once

// Runs the end screen through the frame routine until the player goes on;
// dawnBonus is what the dawn pays (0 unless the night reached dawn), added
// to the score as it is counted.
void ShowNightEnd(int dawnBonus);
