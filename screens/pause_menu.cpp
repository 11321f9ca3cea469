#include "screens/pause_menu.h"

#include <cmath>
#include <string>

#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "util/game_identity.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "settings/controls.h"

namespace {
float SinDegrees(float degrees) { return std::sin(degrees * static_cast<float>(M_PI) / 180.0f); }

// The Escape that opened the menu, or chose in it, must not act again.
void WaitForEscapeRelease() {
  while (plat::KeyDown(vk::Escape)) {
    plat::EndInputFrame();
    plat::Sleep(1);
  }
}

// Action a of any of players 1-4.
bool AnyPlayerHolds(int a) {
  for (int player = 1; player <= 4; ++player)
    if (ControlValue(a, player)) return true;
  return false;
}

void Breathe(float phase, float fitX = 1, float fitY = 1) {
  SetDrawScale(fitX * (1.5f + 0.5f * SinDegrees(phase)), fitY * (1.5f + 0.5f * SinDegrees(1.3f * phase)));
}

// Captions first to last of the fixed scatter, each turned by its own
// angle on top of the common spin.
void DrawCaptions(int first, int last, float spin) {
  for (int i = first; i <= last; ++i) {
    SetDrawRotation(spin + 2.0f * i);
    const int r = plat::RandomInt(1, 5) * 50, g = plat::RandomInt(1, 5) * 50, b = plat::RandomInt(1, 5) * 50;
    SetDrawColour(r, g, b, 0.4f);
    const int x = plat::RandomInt(0, VirtualWidth);
    const int y = plat::RandomInt(0, VirtualHeight);
    DrawTextAligned(x, y, WindowTitle, 1, 1);
  }
}
}  // namespace

int PauseMenu() {
  const int w = VirtualWidth, h = VirtualHeight;
  WaitForEscapeRelease();
  const int frozen = plat::GrabBackBuffer();
  plat::SetImageHandle(frozen, plat::ImageWidth(frozen) / 2.0f, plat::ImageHeight(frozen) / 2.0f);

  const float fitX = DisplayWidth > 0 ? static_cast<float>(DisplayWidth) / w : 1.0f;
  const float fitY = DisplayHeight > 0 ? static_cast<float>(DisplayHeight) / h : 1.0f;
  float phase = 0, spin = 0;
  int selection = 0, result = 0;
  bool latch = true;
  const char* const items[2] = {"Continue", "Quit"};
  const int itemResults[2] = {1, 99};
  while (result == 0) {
    BeginFrame(1);
    ResetDrawState();
    SetBlendKind(1);
    phase += 0.4f;
    // The frame is kept at canvas size; it breathes as large as a picture
    // of the display's own size would.
    Breathe(phase, fitX, fitY);
    spin += 0.1f;
    SetDrawRotation(spin);
    plat::SetFont(FontSlots[7]);
    plat::DrawImage(frozen, static_cast<float>(w / 2), static_cast<float>(h / 2));
    Breathe(phase);

    plat::SeedRandom(PauseScatterSeed);
    DrawCaptions(1, 140, spin);

    SetDrawRotation(0);
    SetDrawScale(1, 1);
    SetDrawColour(0, 0, 0, 0.5f);
    plat::DrawRect(w * 0.1f, h * 0.375f, static_cast<float>(w / 6), static_cast<float>(h / 4));

    const bool up = AnyPlayerHolds(action::Up) || plat::KeyDown(vk::Up);
    const bool down = AnyPlayerHolds(action::Down) || plat::KeyDown(vk::Down);
    const bool fire = AnyPlayerHolds(action::Fire1) || AnyPlayerHolds(action::Fire2) || plat::KeyDown(vk::Space);
    if (up && !latch) {
      selection -= 1;
      latch = true;
    }
    if (down && !latch) {
      selection += 1;
      latch = true;
    }
    if (!fire && !down && !up) latch = false;

    int y = static_cast<int>(h * 0.375f) + 60;
    SetDrawColour(255, 255, 255, 1.0f);
    plat::SetFont(FontSlots[7]);
    if (selection < 0) selection = 1;
    for (int item = 0; item < 2; ++item) {
      int indent = 0;
      if (item == selection) {
        SetDrawColour(255, 255, 0);
        indent = 20;
        if (fire && !latch) {
          latch = true;
          result = itemResults[item];
        }
      } else {
        SetDrawColour(255, 255, 255);
      }
      DrawTextAligned(static_cast<int>(w * 0.1f + indent + 10), y, items[item], 0, 0);
      y += 60;
    }
    if (selection > 1) selection = 0;

    Breathe(phase);
    DrawCaptions(141, 180, spin);

    EndFrame(1);
    if (plat::KeyDown(vk::Escape)) result = selection == 0 ? 1 : 99;
  }

  // The game's randomness must not go on from the fixed scatter.
  plat::SeedRandom(plat::Millis());
  WaitForEscapeRelease();
  // The frame end that closes this pause shows the game as it was left.
  BeginFrame(1);
  ResetDrawState();
  plat::DrawImage(frozen, static_cast<float>(w / 2), static_cast<float>(h / 2));
  plat::FreeImage(frozen);
  return result;
}
