#include "level_start.h"

#include "audio/sfx.h"
#include "display/clip.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "game.h"
#include "game_state.h"
#include "level_decoding.h"
#include "playback.h"
#include "platform/platform.h"

LevelScreen LevelScreenFor(bool completion, int level, int reason, int lives) {
  LevelScreen screen;
  const std::string used = "Lives Used (" + std::to_string(20 - lives) + ")";
  if (completion) {
    screen.lines[0] = "Congratulations";
    screen.lines[1] = "You completed the game!";
    screen.lines[2] = used;
    return screen;
  }
  screen.lines[0] = "Level " + std::to_string(level);
  screen.lines[1] = used;
  const int64_t points50 = 50 * int64_t{lives};   // past 32 bits when lives are far below 0
  const std::string points = std::to_string(points50);
  if (reason == 0 && lives < 0) {
    screen.lines[2] = "Life Penalty (" + points + ")";
    screen.scoreChange = points50;
  }
  // The bonus or penalty for a level reached is the play loop's to apply,
  // after this screen, so the margin still shows the score before it.
  if (reason == 1 && lives > 0) screen.lines[2] = "Life Bonus (" + points + ")";
  if (reason == 1 && lives < 0) screen.lines[2] = "Life Penalty (" + points + ")";
  return screen;
}

void ChooseBackdropTarget() {
  float sum = 0;
  do {
    for (float& factor : BackdropTarget) factor = plat::RandomInt(0, 4) / 5.0f;
    sum = BackdropTarget[0] + BackdropTarget[1] + BackdropTarget[2];
  } while (!(sum > 0 && sum < 1.3f));
}

void DrawStatusTexts() {
  const int w = VirtualWidth, h = VirtualHeight;
  const int fieldX = w / 2 - 512;
  SelectFont(1, 5);
  if (StatusFont != 0) plat::SetFont(StatusFont);
  SetDrawColour(255, 255, 255);
  SetDrawRotation(-90);
  const std::string score = "Score : " + std::to_string(CurrentScore);
  const std::string lives = "Lives : " + std::to_string(Lives);
  plat::DrawText(score, static_cast<float>(fieldX / 2 - plat::TextHeight(score) / 2),
                 static_cast<float>(h / 2 + plat::TextWidth(score) / 2));
  plat::DrawText(lives, static_cast<float>(w - fieldX / 2 - plat::TextHeight(lives) / 2),
                 static_cast<float>(h / 2 + plat::TextWidth(lives) / 2));
}

bool LevelScreenShown = false;

void StartLevel(int level, int reason, bool shown) {
  // Headless (a replay's check, a tool) it leaves the screen's tint, its
  // draw state and the shared random numbers alone.
  if (shown) {
    ChooseBackdropTarget();
    ResetDrawState();
  }
  // Past the sheet's last cell only an exit leads: that is its end.
  if (level < 1 || (level > 400 && reason != 1)) return;

  // The end of the sheet, or a cell with no start to put the player on, ends
  // the level set as a completion cell does: played on, the player would
  // stand on the last exit taking its bonus every frame, or fall for ever.
  bool hasStart = false;
  const bool completion = level > 400 || LoadLevelCell(CurrentGameMode * 20 + level - 1, &hasStart) || !hasStart;
  PlayerAnim = 0;
  JumpAirFrames = -1;   // a jump does not carry its verdicts into a new start
  JumpCueFrames = 0;
  const LevelScreen screen = LevelScreenFor(completion, level, reason, Lives);

  if (shown) {
    plat::ClearScreen();
    DrawBackdrop();
    ResetDrawState();
    DrawStatusTexts();
    ResetDrawState();
    SelectFont(1, 5);
    PlaySfx(7, 1, 1, 0);
    const int w = VirtualWidth, h = VirtualHeight;
    for (int i = 0; i < 3; ++i)
      if (!screen.lines[i].empty()) DrawTextAligned(w / 2, h / 2 - 80 + 80 * i, screen.lines[i], 1, 1);
    ResetDrawState();
    KeepClipPicture();   // a clip shows the level screen for as long as it stood
    plat::PresentFrame();
    WaitLevelScreen(completion ? 1500 : 1200);
    LevelScreenShown = true;
  }
  CurrentScore = ScoreSum(CurrentScore, screen.scoreChange);
  if (completion) GameState = 993;
}
