/*
 * Derives the window title and the game's folders from its week number and names; the title is
 * built once, at static initialisation.
 */
#include "display/game_identity.h"

#include "game/game.h"
#include "platform/platform.h"

namespace {
std::string MakeWindowTitle() {
  std::string title = "#";
  title.append(std::to_string(WeekNumber)).append(" : ").append(GameName).append(" ").append(GameShortName);
  return title;
}
}  // namespace

const std::string WindowTitle = MakeWindowTitle();

std::string GameFolder() {
  const std::string digits = "000" + std::to_string(WeekNumber);
  // Week 7 gives "0007", whose last three characters make "007/".
  return digits.substr(digits.size() - 3) + "/";
}

std::string FilesFolder() { return plat::ProgramFolder() + "Files/"; }
