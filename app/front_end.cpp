#include "app/front_end.h"

#include <cstdlib>

#include "app/closing_screen.h"
#include "app/game_words.h"
#include "app/title_pages.h"
#include "app/watching.h"
#include "online/score_client.h"
#include "audio/sfx.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "util/hosted_game.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "screens/score_display.h"
#include "settings/controls.h"
#include "screens/settings_panel.h"

FrontEndState Front;

namespace {
// The actions that start a game from the title: the four buttons, up and down.
constexpr int kStartActions[6] = {action::Fire1, action::Fire2, action::Fire3, action::Fire4, action::Up, action::Down};
// Keys and buttons that act once per press through TabLatch: 1, 2, 3, F1-F3.
constexpr int kTabKeys[6] = {vk::Digit1, vk::Digit2, vk::Digit3, vk::F1, vk::F2, vk::F3};

bool AnyStartInput() {
  for (int player = 1; player <= 4; ++player)
    for (int action : kStartActions)
      if (ControlValue(action, player)) return true;
  return false;
}

// How far, in canvas pixels, the pointer must go from where it last moved
// to count as moved again: a resting pointer is still reported now and then
// a window pixel either way (a sensitive mouse, a pen, a window system
// sending it again), 1.6 canvas pixels at 800 x 600. Measured from a point
// that stays put, not from the frame before, so a slow drift still adds up.
constexpr int kPointerRestSlack = 4;

bool PointerMoved() {
  const bool moved = std::abs(MouseX - Front.PointerRestX) > kPointerRestSlack ||
                     std::abs(MouseY - Front.PointerRestY) > kPointerRestSlack;
  if (moved) Front.PointerRestX = MouseX, Front.PointerRestY = MouseY;
  return moved;
}

// Any key, button or pointer move on the title counts as someone there.
bool TitleInputSeen() {
  const bool moved = PointerMoved();   // always, so the resting point follows every move
  return plat::AnyKeyDown() || AnyStartInput() || plat::MouseDown(1) || plat::MouseDown(2) ||
         plat::MouseDown(3) || moved || SettingsPanelOpen == 1;
}

// The record the details asked to watch, or after 30 s without input a demo.
void PlayAskedRuns() {
  const uint32_t now = plat::Millis();
  if (Front.LastInputAt == 0) Front.PointerRestX = MouseX, Front.PointerRestY = MouseY;
  if (Front.LastInputAt == 0 || TitleInputSeen()) Front.LastInputAt = now;
  InputScript worldRun;
  if (!GameCannotStart().empty()) {
    // Nothing of the game runs without what it needs: no replay, no demo.
    WatchRequest = nullptr;
    TakeWorldReplay(worldRun);
  } else if (TakeWorldReplay(worldRun)) {
    WatchRun(worldRun);
    Front.LastInputAt = plat::Millis();
  } else if (WatchRequest) {
    const std::shared_ptr<Scores> record = WatchRequest;
    WatchRequest = nullptr;
    WatchRecord(*record);
    Front.LastInputAt = plat::Millis();
  } else if (now - Front.LastInputAt >= IdleBeforeDemoMs && SettingsPanelY < -250) {
    PlayDemo();
    Front.LastInputAt = plat::Millis();
  }
}

void StartGame() {
  PlaySfx(98, 1.5f, 1, 0);
  PauseState = 1;
  plat::MoveMouse(static_cast<float>(VirtualWidth), static_cast<float>(VirtualHeight));
  GameStartTime = plat::Millis();
  PlayGame();
  PauseState = 0;
  Front.EscapeLatch = 1;
  Front.StartLatch = 1;
  Front.PanelSlide = 0;
  GraphScroll = 0;
  SelectionIndex = 0;
  Front.LastInputAt = plat::Millis();   // back on the title: the idle wait starts now
}
}  // namespace

int FrontEndFrame() {
  BeginFrame(1);
  ResetDrawState();
  DrawBackdrop();
  CleanAccountTexts();

  if (Front.PanelSlide < 32) Front.PanelSlide += 1;
  Front.PanelWidth = DisplayWidth >= 900 ? 335 : 415;
  Front.PanelX = VirtualWidth - (Front.PanelWidth + 5) + 800 - 25 * Front.PanelSlide;
  DrawTitlePanel();
  DrawSettingsHints();

  DrawStartPrompt();
  // A start happens the frame after a start input goes down, and only once
  // every start input has been released since the last game or mode step.
  if (Front.StartHeld && !Front.StartLatch && SettingsPanelY < -250) {
    if (GameCannotStart().empty()) {
      StartGame();
    } else {
      PlaySfx(98, 0.7f, 1, 0);
      Front.StartLatch = 1;
    }
  }
  Front.StartHeld = AnyStartInput() ? 1 : 0;
  if (!Front.StartHeld) Front.StartLatch = 0;
  PlayAskedRuns();

  DrawPlayLabel();
  const LabelRect play = PlayLabelRect();
  if (plat::MouseDown(1) && MouseInRect(play.x, play.y, play.width, play.height) && !Front.TabLatch) {
    CurrentGameMode = 0;
    PlaySfx(98, 1, 1, 0);
    Front.TabLatch = 1;
  }
  // This game has one mode: every step lands on 0 again.
  if (!Front.StartLatch && (ControlValue(action::Up, 1) || ControlValue(action::Up, 2))) {
    Front.StartLatch = 1;
    CurrentGameMode -= 1;
    PlaySfx(98, 0.95f, 1, 0);
    if (CurrentGameMode == -1) CurrentGameMode = 0;
  }
  if (!Front.StartLatch && (ControlValue(action::Down, 1) || ControlValue(action::Down, 2))) {
    Front.StartLatch = 1;
    CurrentGameMode += 1;
    PlaySfx(98, 1.05f, 1, 0);
    if (CurrentGameMode == 1) CurrentGameMode = 0;
  }

  bool tabInputsUp = !plat::MouseDown(1);
  for (int key : kTabKeys) tabInputsUp = tabInputsUp && !plat::KeyDown(key);
  if (tabInputsUp) Front.TabLatch = 0;

  DrawTitleLogo(GameLogo);

  EndFrame(1);

  if (!plat::KeyDown(vk::Escape)) Front.EscapeLatch = 0;
  if (!Front.EscapeLatch && plat::KeyDown(vk::Escape)) Front.QuitRequested = 1;
  return Front.QuitRequested;
}

void FrontEndLoop() {
  Front = FrontEndState{};
  while (!FrontEndFrame()) {
  }
  ClosingScreen();
}
