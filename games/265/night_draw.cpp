#include "night_draw.h"

#include <cmath>
#include <string>

#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "game.h"
#include "night_field.h"
#include "night_rules.h"
#include "platform/platform.h"
#include "sprites.h"
#include "teaching.h"

namespace {
void DrawSprite(int cell, int x, int y) { DrawBudgetedImage(GameSprites, FieldLeft() + x, FieldTop() + y, cell, 1); }

// A darker sky over the backdrop's bands, so the fallers stand out. It
// reaches up to the canvas's top edge, where the fallers come in.
void DrawSky() {
  SetDrawColour(10, 8, 40, 0.72f);
  plat::DrawRect(static_cast<float>(FieldLeft()), 0, kFieldWidth, static_cast<float>(FieldTop() + kGroundY));
  // Far stars twinkle in place: fixed spots, brightness from the frame count.
  for (int i = 0; i < 40; ++i) {
    const int x = (i * 397 + i * i * 13) % kFieldWidth, y = (i * 173 + i * i * 29) % (kGroundY - 200);
    const float glow = 0.35f + 0.3f * static_cast<float>(std::sin((NightFrame + i * 37) * 0.05));
    SetDrawColour(255, 255, 230, glow);
    plat::DrawRect(static_cast<float>(FieldLeft() + x), static_cast<float>(FieldTop() + y), 4, 4);
  }
  ResetDrawState();
}

// The moon crosses the sky from left to right in one night: the clock.
void DrawMoon() {
  const double t = static_cast<double>(NightFrame) / kNightFrames;
  const int x = static_cast<int>(32 + t * (kFieldWidth - 128));
  const int y = static_cast<int>(180 - 140 * std::sin(t * M_PI));
  SetDrawScale(4);
  DrawSprite(sprite::Moon, x, y);
}

void DrawPip() {
  // Flashes while hurt: shown on every other four frames.
  if (HurtTimer > 0 && (HurtTimer / 4) % 2 == 1) return;
  int cell = sprite::PipStanding;
  if (HurtTimer > kHurtFrames - 30) cell = sprite::PipHurt;
  else if (PipStep > 0) cell = sprite::PipWalking + (PipStep / 6) % 2;
  DrawSprite(cell, PipX, kPipY);
}

void DrawScoreAndHearts() {
  SetDrawScale(1);
  SelectFont(1, 5);
  SetDrawColour(255, 255, 255);
  DrawTextAligned(FieldLeft() + 24, FieldTop() + 16, "Score : " + std::to_string(CurrentScore), 0, 0);
  // The chain counts from its second catch, so the player sees it grow to
  // the first multiplier the teaching promised.
  if (Chain >= 2) {
    const int times = CatchPoints(1, Chain);
    SetDrawColour(140, 210, 255);
    DrawTextAligned(FieldLeft() + 24, FieldTop() + 72,
                    "Chain " + std::to_string(Chain) + (times > 1 ? "  x" + std::to_string(times) : ""), 0, 0);
  }
  // The night's clock in words beside the moon: seconds left until dawn,
  // warmer over the last ten.
  const int secondsLeft = (kNightFrames - NightFrame + 59) / 60;
  if (secondsLeft <= 10) SetDrawColour(255, 220, 120);
  else SetDrawColour(255, 255, 255);
  DrawTextAligned(FieldLeft() + kFieldWidth / 2, FieldTop() + 16,
                  "Dawn in " + std::to_string(secondsLeft / 60) + (secondsLeft % 60 < 10 ? ":0" : ":") +
                      std::to_string(secondsLeft % 60),
                  1, 0);
  ResetDrawState();
  SetDrawScale(3);
  for (int i = 0; i < kStartHearts; ++i)
    DrawSprite(i < Hearts ? sprite::Heart : sprite::LostHeart, kFieldWidth - 64 - 52 * (kStartHearts - 1 - i), 12);
}
}  // namespace

void DrawNight() {
  DrawBackdrop();
  DrawSky();
  DrawMoon();
  SetDrawScale(4);
  for (const Faller& f : Fallers) {
    const int cell = f.kind == FallerKind::Drop ? sprite::Drop : f.kind == FallerKind::Star ? sprite::Star : sprite::Rock;
    DrawSprite(cell, f.x, f.y);
  }
  for (int x = 0; x < kFieldWidth; x += kBoxSize) DrawSprite(sprite::Ground, x, kGroundY);
  DrawPip();
  DrawTeaching();
  DrawScoreAndHearts();
  ResetDrawState();
}

void DrawNightEnd(const std::string& text, int cy) {
  const int cx = VirtualWidth / 2;
  ResetDrawState();
  plat::SetFont(FontSlots[5]);
  SetDrawColour(8, 8, 8);
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy) DrawTextAligned(cx + dx, cy + dy, text, 1, 1);
  SetDrawColour(255, 240, 140);
  DrawTextAligned(cx, cy, text, 1, 1);
  ResetDrawState();
}
