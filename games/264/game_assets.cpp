#include "game_assets.h"

#include "util/debug_log.h"
#include "display/common_assets.h"
#include "display/engine_test.h"
#include "display/frame.h"
#include "game.h"
#include "game_state.h"
#include "level_decoding.h"
#include "level_hints.h"
#include "platform/platform.h"

namespace {
constexpr int kSheetCells = 400;

// A sheet of at least 400 whole cells of 16 x 16, or 0.
int LoadSheet(const std::string& file) {
  const int image = plat::LoadAnimImage(file, 16, 16, 0, kSheetCells, true, false);
  if (image != 0 && plat::ImageFrames(image) >= kSheetCells) return image;
  plat::FreeImage(image);
  DebugLog("\t" + file + " is missing or holds fewer than 400 cells of 16x16: the game cannot be played");
  return 0;
}
}  // namespace

void LoadGameImages() {
  GameLogo = plat::LoadImage("logo.png", true, true);
  if (GameLogo == 0) DebugLog("\tlogo.png is missing: the title shows no game logo");
  plat::KeepNoImagePixels(GameLogo);   // only drawn
  GameSprites = LoadSheet("gfx.png");
  plat::KeepImageShapeOnly(GameSprites);   // drawn and tested for overlaps, never read
  LevelImages = LoadSheet("levs.png");
  plat::KeepNoImageTexture(LevelImages);   // its cells are read as levels, never drawn
  // A sheet whose first cell ends the level set holds no level to play.
  if (LevelImages != 0) {
    const DecodedLevel first = ReadLevelCell(0);
    if (first.completion || !first.hasStart) {
      plat::FreeImage(LevelImages);
      LevelImages = 0;
      DebugLog("\tlevs.png holds no level: the game cannot be played");
    }
  }
  // Sized as the framework's margin-sized text, for the display just opened.
  // Without it the margins fall back to the title's font.
  StatusFont = plat::LoadFont("B612-Regular.otf", static_cast<int>(40 * FontScale));
}

std::string MissingGameImage() {
  if (GameSprites == 0) return "gfx.png";
  if (LevelImages == 0) return "levs.png";
  return "";
}

void RelayLevelInPlay() {
  if (PauseState == 0 || LevelImages == 0 || LevelNumber < 1 || LevelNumber > 400) return;
  LoadLevelCell(CurrentGameMode * 20 + LevelNumber - 1);
}

void LoadGameAssets() {
  // Measured on the display just opened, before anything else is drawn on it:
  // 60 frames per second, test sprites at twice their size.
  EngineTest(60, 2);
  LoadGameImages();
  LoadLevelHints();
}
