// The title's World page, in a game whose world table is switched on: the
// score server's best 25 of the week, the player's own place with the
// records around it, and the details of the record under the pointer or
// last clicked, with Watch, which fetches its replay. While no record's
// details show, a heading says what the table is and where it comes from;
// while it has no rows, a note says why.
#pragma once

#include <string>
#include <vector>

#include "online/score_client.h"
#include "online/wire.h"

// Draws the page in the panel at x and width (canvas pixels) and asks the
// score client for a fresh table when the one shown is old.
void DrawWorldPage(int x, int width);
// What the page says of the table's state. The heading (shown while no
// record's details are) ends on a status line: where the table comes from
// and how it stands. While there are no rows to show, a title and the lines
// under it say why: on its way, the server unreachable, or no records yet.
struct WorldPageWords {
  std::string status;
  std::string title;               // empty while rows show
  std::vector<std::string> lines;
};
WorldPageWords WorldPageWordsFor(const WorldTableView& table, const std::string& serverUrl);
// The server as the page names it: its host and port, without the scheme.
std::string ServerShownName(const std::string& url);
// The record whose details show (last clicked); cleared with the page.
extern WorldRecord WorldSelected;
