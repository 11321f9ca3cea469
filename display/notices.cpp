/*
 * Keeps two queues that are drawn over the game each frame: text notices stacked up from the
 * bottom-left corner, and score popups that drift upward and fade. ShowNotice and AddScorePopup
 * append to them. DrawNotices and DrawScorePopups advance each entry's timer once per call and
 * erase the entry when it runs out, so lifetimes are counted in draw calls. MakeNoticeLists
 * empties both queues.
 */
#include "display/notices.h"

#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "util/game_identity.h"
#include "platform/platform.h"

std::list<ment> NoticeList;
std::list<ore> PopupList;

void MakeNoticeLists() {
  NoticeList.clear();
  PopupList.clear();
}

void ShowNotice(const std::string& text, int c) {
  ment m;
  m.txt = text;
  m.c = c;
  NoticeList.push_back(m);
}

void AddScorePopup(int points, int x, int y, int r, int g, int b) {
  // The points count toward CurrentScore when the popup is made, through ScoreSum, not when it is
  // drawn.
  CurrentScore = ScoreSum(CurrentScore, points);
  ore p;
  p.n = points;
  p.x = static_cast<float>(x);
  p.y = static_cast<float>(y);
  p.t = 120;
  p.r = r;
  p.g = g;
  p.b = b;
  PopupList.push_back(p);
}

void DrawScorePopups() {
  plat::SetFont(FontSlots[3]);
  ResetDrawState();
  for (auto it = PopupList.begin(); it != PopupList.end();) {
    it->t -= 1;
    it->y -= 0.25f;
    // The timer drops before drawing, so alpha starts at 119/120 and is 0.5 at t = 60. Over its
    // 120 calls the popup rises 30 pixels.
    SetDrawColour(it->r, it->g, it->b, it->t / 120.0f);
    DrawTextAligned(static_cast<int>(it->x), static_cast<int>(it->y), std::to_string(it->n), 1, 1);
    // erase returns the following entry, which keeps the loop valid while removing.
    it = it->t <= 0 ? PopupList.erase(it) : std::next(it);
  }
}

void DrawNotices() {
  SetDrawScale(1);
  SetDrawRotation(0);
  SetBlendKind(1);
  plat::SetFont(FontSlots[3]);
  // Lines as high as the face this display size loads (22 canvas pixels at
  // 800 x 600, 12 for the built-in font), 2 apart and 4 above the bottom
  // edge, so each notice shows whole however many there are.
  const int lineHeight = plat::TextHeight("Ag");
  int y = VirtualHeight - lineHeight - 4;
  for (auto it = NoticeList.begin(); it != NoticeList.end();) {
    it->tick += 1;
    // For the first 60 calls a notice is black text on yellow. It then turns white on black until
    // tick 180, when it is erased.
    const bool fresh = it->tick < 60;
    if (fresh)
      SetDrawColour(255, 255, 0, 0.7f);
    else
      SetDrawColour(0, 0, 0, 0.7f);
    plat::DrawRect(0, static_cast<float>(y), static_cast<float>(plat::TextWidth(it->txt)),
                   static_cast<float>(lineHeight));
    if (fresh)
      SetDrawColour(0, 0, 0, 1);
    else
      SetDrawColour(255, 255, 255, 1);
    DrawTextAligned(0, y, it->txt, 0, 0);
    // Each later notice sits one line plus 2 pixels higher, so the oldest one stays at the bottom.
    y -= lineHeight + 2;
    it = it->tick >= 180 ? NoticeList.erase(it) : std::next(it);
  }
}
