#include "game_assets.h"

#include "audio/music.h"
#include "display/engine_test.h"
#include "game.h"
#include "night_state.h"
#include "platform/platform.h"
#include "sprites.h"
#include "util/debug_log.h"

void LoadGameImages() {
  GameLogo = plat::LoadImage("logo.png", true, true);
  if (GameLogo == 0) DebugLog("\tlogo.png is missing: the title shows no game logo");
  // Unfiltered, so the pixel art stays crisp at 4x.
  GameSprites = plat::LoadAnimImage("gfx.png", 16, 16, 0, sprite::SheetCells, true, false);
  if (GameSprites != 0 && plat::ImageFrames(GameSprites) < sprite::SheetCells) {
    plat::FreeImage(GameSprites);
    GameSprites = 0;
  }
  if (GameSprites == 0) DebugLog("\tgfx.png is missing or too small: the game cannot be played");
}

std::string MissingGameImage() { return GameSprites == 0 ? "gfx.png" : ""; }

void LoadGameAssets() {
  // Measured on the display just opened, before anything else is drawn on it:
  // 60 frames per second, test sprites at twice their size. It sets the draw
  // budgets every game's sprites are counted against.
  EngineTest(60, 2);
  LoadGameImages();
  // The title's tune (assets/265/title.song); a display set-up during a
  // night leaves the night's playing.
  if (MusicPlaying().empty()) StartMusic("title.song", 0);
}
