#include "game_assets.h"

#include "audio/music.h"
#include "display/engine_test.h"
#include "game.h"
#include "platform/platform.h"
#include "util/debug_log.h"

void LoadGameImages() {
  GameLogo = plat::LoadImage("logo.png", true, true);
  if (GameLogo == 0) DebugLog("\tlogo.png is missing: the title shows no game logo");
}

void LoadGameAssets() {
  // Measured on the display just opened, before anything else is drawn on it:
  // 60 frames per second, test sprites at twice their size. It sets the draw
  // budgets every game's sprites are counted against.
  EngineTest(60, 2);
  LoadGameImages();
  // The title's tune; a display set-up during a round leaves the round's playing.
  if (MusicPlaying().empty()) StartMusic("title.song", 0);
}
