/*
 * Wraps the platform's draw state in the framework's conventions and adds the shared drawing
 * helpers. The Make functions size the font and budget tables. SelectFont reads SizedFonts. The
 * budgeted image functions take one draw per call from DrawCounts against DrawLimits, and
 * BeginFrame zeroes the counts each frame. The image helpers read the current scale to shift a
 * top-left position by half the scaled size before drawing, and DrawGlowImage puts back the scale,
 * alpha and blend it changes.
 */
#include "display/draw_helpers.h"

#include <cmath>

#include "display/frame.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "util/fields.h"

std::vector<int> FontSlots;
std::vector<int> SizedFonts;
std::vector<int> DrawCounts;
std::vector<int> DrawLimits;

void MakeFontTables() {
  FontSlots.assign(14, 0);
  SizedFonts.assign(30, 0);
}

void MakeDrawBudgets() {
  DrawCounts.assign(11, 0);
  DrawLimits.assign(11, 0);
  // Until the engine test sets real limits, categories 1 and 2 have room; every other category, 3
  // included, has limit 0, so TakeBudget refuses it.
  DrawLimits[1] = 50000;
  DrawLimits[2] = 50000;
}

void ResetDrawState() {
  plat::SetRotation(0);
  plat::SetScale(1, 1);
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  SetBlendKind(1);
}

void SetBlendKind(int kind) {
  switch (kind) {
    case 0: plat::SetBlend(plat::BlendSolid); break;
    case 1: plat::SetBlend(plat::BlendAlpha); break;
    case 2: plat::SetBlend(plat::BlendShade); break;
    case 3: plat::SetBlend(plat::BlendLight); break;
    default: break;
  }
}

void SetDrawColour(float red, float green, float blue, std::optional<float> alpha) {
  // Clamped then truncated: 300 gives 255, -4 gives 0, 127.9 gives 127.
  plat::SetColor(static_cast<int>(ClampFloat(red, 0, 255)), static_cast<int>(ClampFloat(green, 0, 255)),
                 static_cast<int>(ClampFloat(blue, 0, 255)));
  if (alpha) plat::SetAlpha(ClampFloat(*alpha, 0, 1));
}

void SetDrawScale(float x, float y) { plat::SetScale(x, y); }
void SetDrawScale(float x) { plat::SetScale(x, x); }
void SetDrawRotation(float degrees) { plat::SetRotation(degrees); }

void SelectFont(int set, int size) {
  if (set < 1 || set > 3) set = 1;
  if (size < 0 || size > 8) size = 0;
  // Set 2, size 5 gives entry 15; the largest, set 3 size 8, gives 28, inside the 30 entries.
  const int entry = (set - 1) * 10 + size;
  // Before MakeFontTables the table is empty and font 0 is set.
  plat::SetFont(entry < static_cast<int>(SizedFonts.size()) ? SizedFonts[entry] : 0);
}

void AlignTextCorner(int& x, int& y, int width, int height, int horizontal, int vertical) {
  // Integer halves: a 101-pixel-wide text centred at x = 200 starts at 150.
  if (horizontal == 1) x -= width / 2;
  if (horizontal == 2) x -= width;
  if (vertical == 1) y -= height / 2;
  if (vertical == 2) y -= height;
}

void DrawTextAligned(int x, int y, const std::string& text, int horizontal, int vertical) {
  AlignTextCorner(x, y, plat::TextWidth(text), plat::TextHeight(text), horizontal, vertical);
  plat::DrawText(text, static_cast<float>(x), static_cast<float>(y));
}

std::string FitText(const std::string& text, int width) {
  if (plat::TextWidth(text) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && plat::TextWidth(cut + "..") > width) cut.pop_back();
  return cut + "..";
}

void FillRect(int x, int y, int width, int height) {
  plat::DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
}

bool MouseInRect(int x, int y, int width, int height) {
  // A rectangle at x 10, width 20 takes MouseX 11 to 29 only.
  return x < MouseX && MouseX < x + width && y < MouseY && MouseY < y + height;
}

namespace {
// Slow-system mode draws nothing on the frames that are dropped; any other
// value than 0 or 1 draws nothing at all.
bool SkippedFrame() {
  // FrameToggle flips at each frame end, so slow-system mode draws every other frame.
  return (Settings.SlowSystem == 1 && FrameToggle != 0) ||
         (Settings.SlowSystem != 0 && Settings.SlowSystem != 1);
}

// Takes one draw from the category's budget; false when it is spent.
bool TakeBudget(int category) {
  if (category < 0 || category >= static_cast<int>(DrawCounts.size())) return false;
  if (DrawCounts[category] >= DrawLimits[category]) return false;
  DrawCounts[category] += 1;
  return true;
}
}  // namespace

void DrawBudgetedImage(int image, int x, int y, int frame, int category) {
  // Checked before the budget, so a skipped frame uses none of it.
  if (SkippedFrame()) return;
  const float sx = plat::GetScaleX(), sy = plat::GetScaleY();
  if (!TakeBudget(category)) return;
  // A 64-pixel-wide image at scale 2 drawn at x = 100 is placed at 164.
  plat::DrawImage(image, x + plat::ImageWidth(image) * sx / 2.0f, y + plat::ImageHeight(image) * sy / 2.0f,
                  frame);
}

void DrawGlowImage(int image, int x, int y, int frame, int glow, float glowScale, float glowAlpha) {
  if (SkippedFrame()) return;
  const float sx = plat::GetScaleX(), sy = plat::GetScaleY();
  const float alpha = plat::GetAlpha();
  const int blend = plat::GetBlend();
  const float cx = x + plat::ImageWidth(image) * sx / 2.0f;
  const float cy = y + plat::ImageHeight(image) * sy / 2.0f;
  // Main and glow draw from separate budgets, so the glow can still draw when category 1 is spent.
  if (TakeBudget(1)) plat::DrawImage(image, cx, cy, frame);
  plat::SetScale(sx * glowScale, sy * glowScale);
  plat::SetAlpha(alpha * glowAlpha);
  SetBlendKind(3);
  if (TakeBudget(2)) plat::DrawImage(glow != 0 ? glow : image, cx, cy, frame);
  // Rotation and colour were never changed; the raw blend value read earlier goes back unmapped.
  plat::SetScale(sx, sy);
  plat::SetAlpha(alpha);
  plat::SetBlend(blend);
}
