#include "screens/world_page.h"

#include <string>

#include "display/common_assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "online/score_client.h"
#include "platform/platform.h"
#include "scores/scores.h"
#include "scores/timestamp.h"
#include "screens/score_display.h"

WorldRecord WorldSelected;

namespace {
constexpr int kWatchKey = 87;   // W, as on the Hiscore page
constexpr int kRow = 17;

void FillRect(int x, int y, int w, int h) {
  plat::DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

bool Same(const WorldRecord& a, const WorldRecord& b) { return a.id == b.id && a.rank == b.rank && a.name == b.name; }

// One row: rank, name, score; the player's own in yellow. Returns the
// record under the pointer, or nullptr.
const WorldRecord* DrawRow(const WorldRecord& r, int x, int width, int y) {
  const bool own = r.name == PlayerName;
  SetDrawColour(255, 255, own ? 120 : 255, 1);
  DrawTextAligned(x + 9, y, std::to_string(r.rank) + ".", 0, 0);
  DrawTextAligned(x + 50, y, FitText(r.name, width - 170), 0, 0);
  DrawTextAligned(x + width + 1, y, std::to_string(r.score), 2, 0);
  if (Same(r, WorldSelected)) {
    SetDrawColour(255, 255, 255, 0.3f);
    FillRect(x + 9, y, width, kRow);
  }
  return MouseInRect(x + 9, y, width, kRow) ? &r : nullptr;
}

void DrawDetails(const WorldRecord& r, int x, int width) {
  const int B = VirtualHeight - 10;
  SetDrawColour(255, 255, 255, 0.6f);
  FillRect(x + 3, B - 719, width, 140);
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
  int y = B - 579;
  if (WorldTable.state != WorldState::Ready) {
    SetDrawColour(200, 200, 200, 1);
    DrawTextAligned(x + 9 + width / 2, y + 20, WorldTable.state == WorldState::Loading ? "Loading the world table..."
                                                                                       : "World table offline", 1, 0);
  }
  for (const WorldRecord& r : WorldTable.best) {
    if (const WorldRecord* h = DrawRow(r, x, width, y)) hovered = h;
    y += kRow;
  }
  // The player's own place, under the best.
  y = B - 150;
  SetDrawColour(255, 255, 255, 0.3f);
  FillRect(x + 9, y - 2, width, 1);
  SetDrawColour(180, 220, 255, 1);
  if (WorldTable.around.empty())
    DrawTextAligned(x + 9, y, WorldTable.state == WorldState::Ready ? "No world record for " + FitText(PlayerName, width - 160) + " yet" : "", 0, 0);
  for (const WorldRecord& r : WorldTable.around) {
    if (const WorldRecord* h = DrawRow(r, x, width, y)) hovered = h;
    y += kRow;
  }
  if (hovered && plat::MouseDown(1)) WorldSelected = *hovered;
  const WorldRecord* shown = hovered ? hovered : (WorldSelected.rank != 0 ? &WorldSelected : nullptr);
  if (shown) {
    ResetDrawState();
    DrawDetails(*shown, x, width);
  }
  WatchKeyLatch = plat::KeyDown(kWatchKey) ? 1 : 0;
  ResetDrawState();
  plat::SetFont(FontSlots[3]);
}
