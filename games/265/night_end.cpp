#include "night_end.h"

#include <string>

#include "audio/sfx.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/notices.h"
#include "game.h"
#include "night_draw.h"
#include "night_field.h"
#include "night_rules.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "settings/controls.h"
#include "sprites.h"
#include "teaching.h"

namespace {
constexpr uint32_t kFirstHeartMs = 900, kHeartMs = 600;   // the count's pace
constexpr uint32_t kLeastShownMs = 1500;                  // before a key goes on

bool GoOnHeld() {
  return ControlValue(action::Fire1, 1) || plat::KeyDown(vk::Enter) || plat::KeyDown(vk::Space) ||
         plat::MouseDown(1);
}

// The centre of heart i of the row, canvas pixels.
int HeartX(int i) { return VirtualWidth / 2 + 96 * i - 48 * (kStartHearts - 1); }
int HeartsY() { return VirtualHeight / 2 - 30; }   // the row's centre

void DrawLine(int y, const std::string& text, int r, int g, int b) {
  SetDrawColour(0, 0, 0, 0.7f);
  DrawTextAligned(VirtualWidth / 2 + 3, y + 3, text, 1, 1);
  SetDrawColour(r, g, b, 1);
  DrawTextAligned(VirtualWidth / 2, y, text, 1, 1);
}

void DrawEnd(bool dawn, int heartsCounted, int bonusCounted, bool canGoOn) {
  const int cy = VirtualHeight / 2;
  ResetDrawState();
  SetDrawColour(0, 0, 0, 0.55f);   // the night dimmed behind the words
  plat::DrawRect(static_cast<float>(FieldLeft()), static_cast<float>(FieldTop()), kFieldWidth, kFieldHeight);
  DrawNightEnd(dawn ? "Dawn!" : "All Hearts Lost", cy - 210);
  SelectFont(2, 5);
  DrawLine(cy - 120, dawn ? "Dawn pays " + std::to_string(kDawnPointsPerHeart) + " for every heart left"
                          : "The night is over before dawn: no dawn bonus",
           255, 255, 255);
  // The hearts kept light up as each is counted; lost ones show as lost.
  ResetDrawState();
  SetDrawScale(4);
  for (int i = 0; i < kStartHearts; ++i) {
    SetDrawColour(255, 255, 255, i < heartsCounted || i >= Hearts ? 1.0f : 0.35f);
    DrawBudgetedImage(GameSprites, HeartX(i) - 32, HeartsY() - 32, i < Hearts ? sprite::Heart : sprite::LostHeart, 1);
  }
  ResetDrawState();
  if (dawn) {
    SelectFont(2, 5);
    DrawLine(cy + 50, "Dawn bonus : " + std::to_string(bonusCounted), 255, 255, 255);
  }
  SelectFont(1, 7);
  DrawLine(cy + 130, "Score : " + std::to_string(CurrentScore), 255, 240, 140);
  if (canGoOn) {
    SelectFont(2, 5);
    DrawLine(cy + 230, WithKeyNames("Press {dash} or Return to go on"), 200, 220, 255);
  }
  ResetDrawState();
}
}  // namespace

void ShowNightEnd(int dawnBonus) {
  PauseState = 0;   // Escape opens no pause menu over the end
  const bool dawn = NightState == NightEnd::Dawn;
  const bool quit = NightState == NightEnd::Quit;
  const int hearts = dawn ? Hearts : 0;
  int counted = 0, bonusCounted = 0;
  bool released = false;
  const uint32_t start = plat::Millis();
  for (;;) {
    const uint32_t shown = plat::Millis() - start;
    BeginFrame(1);
    DrawNight();
    // Each heart pays its share where it stands; the last takes what rounding left.
    while (counted < hearts && shown >= kFirstHeartMs + kHeartMs * static_cast<uint32_t>(counted)) {
      const int share = dawnBonus * (counted + 1) / hearts - dawnBonus * counted / hearts;
      AddScorePopup(share, HeartX(counted), HeartsY(), 255, 255, 255);
      bonusCounted += share;
      PlaySfx(2, 1 + 0.1f * counted, 1, 0);
      ++counted;
    }
    const bool canGoOn = counted == hearts && shown >= kLeastShownMs;
    if (quit) DrawNightEnd("Game Over", VirtualHeight / 2);
    else DrawEnd(dawn, counted, bonusCounted, canGoOn);
    // Held when the night ended (a dash, say), the key goes on only once pressed again.
    const bool held = GoOnHeld();
    released = released || !held;
    EndFrame(0);
    if (quit ? shown >= 800 : canGoOn && released && held) break;
  }
}
