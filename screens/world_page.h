// The title's World page, in a game whose world table is switched on: the
// score server's best 25 of the week, the player's own place with the
// records around it, and the details of the record under the pointer or
// last clicked, with Watch, which fetches its replay. While the table is on
// its way, or the server cannot be reached, a line says so.
#pragma once

#include "online/wire.h"

// Draws the page in the panel at x and width (canvas pixels) and asks the
// score client for a fresh table when the one shown is old.
void DrawWorldPage(int x, int width);
// The record whose details show (last clicked); cleared with the page.
extern WorldRecord WorldSelected;
