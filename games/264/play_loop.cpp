#include "display/frame.h"
#include "display/notices.h"
#include "game.h"
#include "game_assets.h"
#include "level_start.h"
#include "play_step.h"
#include "platform/platform.h"
#include "screens/finished_game.h"
#include "stored_runs.h"

void PlayGame() {
  // Without its sprites or levels the game would play an empty field: say
  // so and stay on the title.
  const std::string missing = MissingGameImage();
  if (!missing.empty()) {
    ShowNotice("Can't start the game: " + missing + " is missing or damaged");
    return;
  }
  ResetGameState();
  RecordedFrames.clear();
  StartLevel(1, 0);
  do {
    PlayShownFrame();
  } while (GameState == 0);
  if (GameState != 993) plat::Sleep(1500);   // "Game Over" stays on screen
  PauseState = 0;
  RecordFinishedGame(GameState == 99 ? 1 : 0, RecordedRun());
}
