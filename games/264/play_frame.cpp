// One frame of play in its fixed order. The same pass serves the screen and
// headless stepping: `shown` only adds the drawing, the sounds, the level
// screens and the frame end, so what is drawn is what was simulated.
#include <algorithm>
#include <cmath>

#include "audio/sfx.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/notices.h"
#include "game.h"
#include "level_hints.h"
#include "level_start.h"
#include "play_rules.h"
#include "platform/input/key_codes.h"
#include "stored_runs.h"
#include "platform/platform.h"
#include "settings/controls.h"
#include "tile_kinds.h"

std::vector<int> FrameEffects;

namespace {
// Canvas position of the playfield's top-left corner, this frame.
int FieldX = 0, FieldY = 0;
// Escape has been held since a level screen ended: it opens no pause.
bool EscapeHeldThroughScreen = false;

double SinDegrees(double degrees) { return std::sin(degrees * M_PI / 180.0); }

void DrawSprite(int frame, int x, int y, bool shown) {
  if (shown) DrawBudgetedImage(GameSprites, x, y, frame, 1);
}

// Pixel-exact contact of the living player with a sprite frame whose
// top-left corner is at canvas (x, y), both at scale 4 and unrotated.
bool TouchesPlayer(int frame, int x, int y) {
  if (DeathTimer != 0) return false;
  const float px = FieldX + 4.0f * PlayerX + 32, py = FieldY + 4.0f * PlayerY + 32;
  return plat::ImagesOverlap(GameSprites, PlayerAnim / 3, px, py, 4, 4, 0, GameSprites, frame, x + 32.0f,
                             y + 32.0f, 4, 4, 0);
}

// The swinging hazards 30-33: frame, turning speed, swing speed, direction.
void SwingHazard(int t, int x, int y, bool shown) {
  const int frame = t - 1;
  const int speed = (t == tile::SwingUpDown || t == tile::SwingSideways) ? 1 : 2;
  const bool vertical = t == tile::SwingUpDown || t == tile::FastSwingUpDown;
  const int offset = static_cast<int>(64 * SinDegrees(speed * SwingPhase));
  const int sx = vertical ? x : x + offset, sy = vertical ? y + offset : y;
  if (shown) {
    // The slow swing turns fast and the fast swing slowly.
    SetDrawRotation(static_cast<float>((speed == 1 ? 4 : 2) * SwingPhase));
    DrawSprite(frame, sx, sy, shown);
    SetDrawRotation(0);
  }
  if (TouchesPlayer(frame, sx, sy)) StartDeath();
}

// One cell of the object pass: crumbling, drawing, contact.
void ObjectCell(int c, int r, bool shown) {
  const int i = r * 16 + c;
  const int x = FieldX + 64 * c, y = FieldY + 64 * r;
  if (TileTimers[i] > 0) {
    TileTimers[i] -= 1;
    if (TileTimers[i] == 0) {
      TileTimers[i] = 7;
      LevelGrid[i] += 1;
      if (LevelGrid[i] == tile::CrumblingLast + 1) LevelGrid[i] = TileTimers[i] = 0;
    }
  }
  const int t = LevelGrid[i];
  // The sprite sheet keeps each still tile's picture at frame t - 1.
  if (t > 0 && t < 40 && !tile::IsSwinging(t)) DrawSprite(t - 1, x, y, shown);
  if (t >= tile::Crumbling && t <= tile::CrumblingLast) DrawSprite(t - 1, x, y, shown);
  if (t == tile::Exit && PickupsNow == 0) DrawSprite(27, x, y, shown);
  if (t == tile::Fire) DrawSprite((CycleA + 6 * c + r) % 32 / 2 + 40, x, y, shown);
  if (t == tile::Spikes) {
    const int f = (CycleB + 6 * c + r) % 48 / 8 + 60;
    DrawSprite(f, x, y, shown);
    if (TouchesPlayer(f, x, y)) StartDeath();
  }
  if (t == tile::Gem && TouchesPlayer(25, x, y)) {
    StartEffect(3, shown);
    LevelGrid[i] = 0;
    AddScorePopup(50, x + 32, y + 32, 0, 0, 0);
  }
  if (tile::IsSwinging(t)) SwingHazard(t, x, y, shown);
}

// The player's sprite; while dying it leaps up and falls off the screen.
void DrawPlayer() {
  int y = FieldY + 4 * PlayerY;
  if (DeathTimer > 0)
    y = static_cast<int>(FieldY + 4 * PlayerY - SinDegrees(2 * DeathTimer + 70) * 12 * DeathTimer);
  if (Facing >= 0) {
    SetDrawScale(4, 4);
    DrawBudgetedImage(GameSprites, FieldX + 4 * PlayerX, y, PlayerAnim / 3, 1);
  } else {
    SetDrawScale(-4, 4);
    DrawBudgetedImage(GameSprites, FieldX + 4 * PlayerX + 64, y, PlayerAnim / 3, 1);
  }
}

// The verdict on a second jump press, over the player's head as they
// rise: two cells of the sprite sheet, fading out over its last frames.
void DrawJumpCue() {
  if (JumpCueFrames <= 0 || JumpCue == jump_cue::None || DeathTimer != 0) return;
  const int cell = 100 + 2 * (JumpCue - 1);
  const int x = FieldX + 4 * PlayerX + 32 - 64, y = FieldY + 4 * PlayerY - 44;
  ResetDrawState();
  SetDrawScale(4, 4);
  SetDrawColour(255, 255, 255, std::min(1.0f, JumpCueFrames / 12.0f));
  DrawBudgetedImage(GameSprites, x, y, cell, 1);
  DrawBudgetedImage(GameSprites, x + 64, y, cell + 1, 1);
  ResetDrawState();
}

// Shown over the last game picture once the game has been quit.
void DrawGameOver() {
  const int cx = VirtualWidth / 2, cy = VirtualHeight / 2;
  plat::PresentFrame();
  ResetDrawState();
  plat::SetFont(FontSlots[5]);
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy) DrawTextAligned(cx + dx, cy + dy, "Game Over", 1, 1);
  SetDrawColour(8, 8, 8);
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) DrawTextAligned(cx + dx, cy + dy, "Game Over", 1, 1);
  SetDrawColour(255, 255, 0);
  DrawTextAligned(cx, cy, "Game Over", 1, 1);
  ResetDrawState();
  plat::PresentFrame();
}

// The whole frame; held is null when the frame reads the controls itself.
void RunFrame(const HeldActions* held, bool shown) {
  FrameEffects.clear();
  if (shown) {
    BeginFrame(1);
    ResetDrawState();
    DrawBackdrop();
    SetDrawScale(4, 4);
  }
  FieldX = VirtualWidth / 2 - 512;
  FieldY = VirtualHeight / 2 - 448;

  if (DeathTimer == 1) StartEffect(5, shown);
  if (DeathTimer == 10) StartEffect(8, shown);
  if (PickupsBefore > 0 && PickupsNow == 0) StartEffect(4, shown);
  PickupsBefore = PickupsNow;
  PickupsNow = 0;

  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 14; ++r) {
      if (LevelGrid[r * 16 + c] == tile::Gem) PickupsNow += 1;
      if (shown) DrawBudgetedImage(GameSprites, FieldX + 64 * c, FieldY + 64 * r, 24, 2);
    }

  SwingPhase += 4;
  if (SwingPhase == 1440) SwingPhase = 0;
  if (++CycleA > 31) CycleA = 0;
  if (++CycleB > 47) CycleB = 0;

  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 14; ++r) ObjectCell(c, r, shown);
  if (shown) DrawLevelHints(LevelNumber, FieldX, FieldY);   // under the player; DrawPlayer sets its own scale

  if (DeathTimer > 0) {
    DeathTimer += 1;
    PlayerAnim = 19;
    if (DeathTimer == 90) {
      DeathTimer = 0;
      Lives -= 1;
      StartLevel(LevelNumber, 0, shown);
    }
  }
  // Live play keeps every frame's actions for the record's replay (the
  // dying frames' ones are read but unused).
  const HeldActions used = held ? *held : ReadHeldActions();
  if (!held) RecordPlayFrame(used);
  if (DeathTimer == 0) MovePlayer(used, shown);

  if (!shown) {
    // No frame end runs to show the score pop-ups: drop them.
    PopupList.clear();
    return;
  }
  DrawPlayer();
  DrawJumpCue();
  ResetDrawState();
  DrawStatusTexts();
  ResetDrawState();
  if (ActivePlayback.drawOver) ActivePlayback.drawOver();
  PlaybackStopAsked();
  // The level and completion screens take no pause: they read no input, so
  // an Escape held as one ends opens the menu only once let go and pressed
  // again. A completed game takes none at all: the menu's Quit would record
  // it as quit.
  if (LevelScreenShown) EscapeHeldThroughScreen = plat::KeyDown(vk::Escape);
  LevelScreenShown = false;
  if (EscapeHeldThroughScreen && !plat::KeyDown(vk::Escape)) EscapeHeldThroughScreen = false;
  const bool noPause = GameState == 993 || EscapeHeldThroughScreen;
  const int pauseState = PauseState;
  if (noPause) PauseState = 0;
  if (EndFrame(0) == 99) GameState = 99;
  if (noPause && GameState == 0) PauseState = pauseState;
  if (GameState != 0 && GameState != 993) DrawGameOver();
}
}  // namespace

void StartEffect(int n, bool shown) {
  FrameEffects.push_back(n);
  if (shown) PlaySfx(n, 1, 1, 0);
}

void StartDeath() {
  if (DeathTimer != 0) return;
  DeathTimer = 1;
  DeathCount += 1;
  JumpCueFrames = 0;
}

HeldActions ReadHeldActions() {
  HeldActions held;
  held.left = ControlValue(action::Left, 1) != 0;
  held.right = ControlValue(action::Right, 1) != 0;
  held.run = ControlValue(action::Fire1, 1) != 0;
  held.jump = ControlValue(action::Up, 1) != 0 || ControlValue(action::Fire2, 1) != 0;
  return held;
}

void StartGameHeadless(int level) {
  ResetGameState();
  LevelNumber = level;
  StartLevel(level, 0, false);
}

void StepPlay(const HeldActions& held) { RunFrame(&held, false); }

void PlayShownFrame() { RunFrame(nullptr, true); }

void PlayShownFrame(const HeldActions& held) { RunFrame(&held, true); }
