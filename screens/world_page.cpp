/*
 * Draws the World page each frame from the score client's WorldTable. DrawWorldPage asks for a
 * fresh table and darkens the panel. It then draws either a state note or the best rows, followed
 * by the player's own rows near the bottom. Each row reports whether it is under the pointer, and
 * a press of mouse button 1 copies that record into WorldSelected. The box above shows the hovered
 * or selected record's details, or else the heading whose words WorldPageWordsFor picks from the
 * table's state and from whether it has rows.
 */
#include "screens/world_page.h"

#include <string>
#include <vector>

#include "display/common_assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "online/score_client.h"
#include "platform/platform.h"
#include "scores/scores.h"
#include "scores/timestamp.h"
#include "screens/score_display.h"
#include "util/game_identity.h"

// A rank of 0 counts as nothing selected, and the page then shows the heading instead of details.
WorldRecord WorldSelected;

std::string ServerShownName(const std::string& url) {
  const size_t scheme = url.find("://");
  const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t end = url.find('/', start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The status is always set, but title and lines only while there are no rows. An empty title is
// what tells DrawWorldPage to skip the note and draw rows.
WorldPageWords WorldPageWordsFor(const WorldTableView& table, const std::string& serverUrl) {
  const std::string server = ServerShownName(serverUrl);
  const bool rows = !table.best.empty();
  WorldPageWords words;
  switch (table.state) {
    case WorldState::Loading:
      words.status = "Fetching from " + server + "...";
      // Assigning the whole struct sets title and lines together; words.status is read before the
      // assignment, so the status line carries over.
      if (!rows) words = {words.status, "Fetching the world table...", {"The score server is being asked;", "this takes a moment."}};
      break;
    case WorldState::Offline:
      words.status = rows ? "Offline: the table as last fetched" : "Offline: " + server;
      if (!rows)
        words = {words.status, "Cannot reach the score server",
                 {"It is asked again every 30 seconds;", "your records wait and go when it answers."}};
      break;
    case WorldState::Ready:
      words.status = "From " + server;
      if (!rows) words = {words.status, "No world records yet", {"Finish a game, and your record", "is the first on the table."}};
      break;
  }
  return words;
}

namespace {
constexpr int kRow = 17;

// WorldSelected is a copy, so rows are matched by these fields rather than by address. A record
// listed in both the best and the around rows highlights in both.
bool Same(const WorldRecord& a, const WorldRecord& b) { return a.id == b.id && a.rank == b.rank && a.name == b.name; }

// One row: rank, name, score; the player's own in yellow. Returns the
// record under the pointer, or nullptr.
const WorldRecord* DrawRow(const WorldRecord& r, int x, int width, int y) {
  // The player's own row is drawn yellow by dropping only the blue channel to 120.
  const bool own = r.name == PlayerName;
  SetDrawColour(255, 255, own ? 120 : 255, 1);
  DrawTextAligned(x + 9, y, std::to_string(r.rank) + ".", 0, 0);
  // The name is cut to width - 170 so it stays clear of the rank at the left and the right-aligned
  // score.
  DrawTextAligned(x + 50, y, FitText(r.name, width - 170), 0, 0);
  DrawTextAligned(x + width + 1, y, std::to_string(r.score), 2, 0);
  if (Same(r, WorldSelected)) {
    SetDrawColour(255, 255, 255, 0.3f);
    FillRect(x + 9, y, width, kRow);
  }
  // The pointer is into the table's own vector, and DrawWorldPage uses it only within the same
  // frame.
  return MouseInRect(x + 9, y, width, kRow) ? &r : nullptr;
}

// Over the details' place while no record's details show: what the page is,
// and where its table comes from.
void DrawHeading(const WorldPageWords& words, int x, int width) {
  // B is 10 pixels above the canvas bottom. DrawDetails uses the same offsets from it, so heading
  // and details take the same place.
  const int B = VirtualHeight - 10;
  FillDetailsBox(x, width);
  plat::SetFont(FontSlots[1]);
  SetDrawColour(0, 40, 30, 1);
  DrawTextAligned(x + 9, B - 715, "World Table", 0, 0);
  plat::SetFont(FontSlots[4]);
  SetDrawColour(0, 60, 0);
  DrawTextAligned(x + 9, B - 669, "The best " + std::to_string(kWorldBest) + " of every player", 0, 1);
  // The server's address in the face whose 1 and 0 never read as I and O.
  plat::SetFont(DigitsFont != 0 ? DigitsFont : FontSlots[3]);
  SetDrawColour(0, 0, 80);
  DrawTextAligned(x + 9, B - 583, FitText(words.status, width - 12), 0, 2);
}

// In place of rows: the state's title, and the lines under it, centred.
void DrawStateNote(const WorldPageWords& words, int x, int width, int y) {
  plat::SetFont(FontSlots[4]);
  SetDrawColour(255, 255, 255, 1);
  DrawTextAligned(x + 9 + width / 2, y + 30, words.title, 1, 0);
  plat::SetFont(FontSlots[3]);
  SetDrawColour(200, 200, 200, 1);
  // The first line sits below the title by the title's height plus 14; each further line is kRow +
  // 3 = 20 pixels lower.
  int lineY = y + 30 + plat::TextHeight(words.title) + 14;
  for (const std::string& line : words.lines) {
    DrawTextAligned(x + 9 + width / 2, lineY, FitText(line, width - 12), 1, 0);
    lineY += kRow + 3;
  }
}

void DrawDetails(const WorldRecord& r, int x, int width) {
  const int B = VirtualHeight - 10;
  FillDetailsBox(x, width);
  plat::SetFont(FontSlots[1]);
  SetDrawColour(80, 80, 0, 1);
  DrawTextAligned(x + 9, B - 715, FitText(r.name, width - 12), 0, 0);
  SetDrawColour(0, 0, 80);
  DrawTextAligned(x + width + 1, B - 694, std::to_string(r.score), 2, 0);
  plat::SetFont(FontSlots[4]);
  SetDrawColour(0, 60, 0);
  DrawTextAligned(x + 9, B - 669, "World rank " + std::to_string(r.rank), 0, 1);
  plat::SetFont(DigitsFont != 0 ? DigitsFont : FontSlots[3]);
  SetDrawColour(0, 0, 0);
  if (r.timestamp > 0)
    DrawTextAligned(x + 9, B - 583, TimestampDate(r.timestamp) + ", " + TimestampTime(r.timestamp), 0, 2);
  plat::SetFont(FontSlots[3]);
  if (r.replay.empty()) return;
  const std::string text = "Watch [W]";
  const int right = x + width + 1, bottom = B - 583;
  SetDrawColour(0, 0, 120);
  DrawTextAligned(right, bottom, text, 2, 2);
  const int w = plat::TextWidth(text), h = plat::TextHeight(text);
  const bool clicked = LeftClick && MouseInRect(right - w, bottom - h, w, h);
  // Watch fires on a click in the text's box, or on the first frame the watch key is down.
  // WatchKeyLatch, updated after this in DrawWorldPage, keeps a held key from asking every frame.
  if (clicked || (plat::KeyDown(kWatchKey) && !WatchKeyLatch)) WantWorldReplay(r);
}
}  // namespace

void DrawWorldPage(int x, int width) {
  WantWorldTable();
  const int B = VirtualHeight - 10;
  ResetDrawState();
  SetDrawColour(0, 0, 0, 0.6f);
  FillRect(x + 7, B - 575, width + 2, 575);
  plat::SetFont(FontSlots[3]);

  const WorldRecord* hovered = nullptr;
  // Rows start 4 pixels into the dark box filled from B - 575.
  int y = B - 579;
  const WorldPageWords words = WorldPageWordsFor(WorldTable, ScoreServerUrl());
  if (!words.title.empty()) DrawStateNote(words, x, width, y);
  plat::SetFont(FontSlots[3]);
  for (const WorldRecord& r : WorldTable.best) {
    if (const WorldRecord* h = DrawRow(r, x, width, y)) hovered = h;
    y += kRow;
  }
  // The player's own place, under the best.
  y = B - 150;
  SetDrawColour(255, 255, 255, 0.3f);
  FillRect(x + 9, y - 2, width, 1);
  SetDrawColour(180, 220, 255, 1);
  // While loading or offline, an empty string is drawn here, so the message appears only once the
  // server has answered.
  if (WorldTable.around.empty())
    DrawTextAligned(x + 9, y, WorldTable.state == WorldState::Ready ? "No world record for " + FitText(PlayerName, width - 160) + " yet" : "", 0, 0);
  for (const WorldRecord& r : WorldTable.around) {
    if (const WorldRecord* h = DrawRow(r, x, width, y)) hovered = h;
    y += kRow;
  }
  // The hovered record takes the details box over the selection, and the selection stays after the
  // pointer leaves.
  if (hovered && plat::MouseDown(1)) WorldSelected = *hovered;
  const WorldRecord* shown = hovered ? hovered : (WorldSelected.rank != 0 ? &WorldSelected : nullptr);
  ResetDrawState();
  if (shown) DrawDetails(*shown, x, width);
  else DrawHeading(words, x, width);
  // The latch is updated only after DrawDetails has read it, so a press counts once.
  WatchKeyLatch = plat::KeyDown(kWatchKey) ? 1 : 0;
  ResetDrawState();
  plat::SetFont(FontSlots[3]);
}
