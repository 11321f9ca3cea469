/*
 * Holds the hosted game's description in globals that the rest of the framework reads, beside the
 * values of the game in progress. HostGame copies the description in and must run first; until it
 * does, the defaults stay and WindowTitle is empty. The helpers derive the game's folder and the
 * score server's URL, and drive the game's sliced re-simulator through a whole run.
 */
#include "util/game_identity.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "platform/platform.h"

int WeekNumber = 0;
std::string GameName;
std::string GameShortName;
std::string GameTitle;
std::string GameKey;
int GamePlayerCount = 1;
int GameBadgesPerRow = 16;
std::string WindowTitle;
void (*GameAssetLoader)() = nullptr;
std::string GameActionLetters;
void (*GameResimulator)(RunCheck&, size_t) = nullptr;
std::string (*GameReplayStart)(const InputScript&) = nullptr;
bool GameKeepsReplays = false;
bool GameUsesWords = false;
bool GameWorldTable = false;
std::string GameScoreServer;
void (*GameSourcesReloaded)() = nullptr;
int GameLogo = 0;

int CurrentScore = 0;

int ScoreSum(int score, int64_t points) {
  const int64_t sum = int64_t{score} + points;
  // The sum is taken in 64 bits and then clamped, so 2147483642 plus 10 gives 2147483647 rather
  // than a negative number.
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
int CurrentGameMode = 0;
int CurrentLevel = 0;
int CurrentGameFlags = 0;
int CurrentBadges = 0;
std::vector<int> CurrentBest(31, 0);

namespace {
// Built through a stream: g++ 12 at -O3 warns falsely (-Wrestrict) on
// strings joined with + or append here.
std::string MakeWindowTitle() {
  std::ostringstream title;
  title << '#' << WeekNumber << " : " << GameName << ' ' << GameShortName;
  return title.str();
}
}  // namespace

void HostGame(const GameDescription& game) {
  WeekNumber = game.week;
  GameName = game.name;
  GameShortName = game.shortName;
  GameTitle = game.title;
  GameKey = game.key;
  GamePlayerCount = game.playerCount;
  GameBadgesPerRow = game.badgesPerRow;
  GameAssetLoader = game.loadAssets;
  GameActionLetters = game.actionLetters;
  GameResimulator = game.resimulate;
  GameReplayStart = game.replayStart;
  GameKeepsReplays = game.keepsReplays;
  GameUsesWords = game.usesWords;
  GameWorldTable = game.worldTable;
  GameScoreServer = game.scoreServer;
  GameSourcesReloaded = game.sourcesReloaded;
  // Built last because MakeWindowTitle reads WeekNumber, GameName and GameShortName, which the
  // lines above have just set.
  WindowTitle = MakeWindowTitle();
}

bool ResimulateRun(const InputScript& run, RunOutcome& outcome) {
  if (!GameResimulator) return false;
  RunCheck check;
  check.run = run;
  // Each slice steps a frame at least or ends the check.
  for (size_t slice = 0; !check.done && slice <= run.frames.size(); ++slice) GameResimulator(check, MaxScriptFrames);
  outcome = check.outcome;
  return check.ran;
}

std::string ScoreServerUrl() {
  const char* chosen = std::getenv("POGWIN_SCORE_SERVER");
  std::string url = chosen && *chosen ? chosen : GameScoreServer;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string GameFolder() {
  const std::string digits = "000" + std::to_string(WeekNumber);
  // Padding and then keeping the last three characters gives week 7 as "007/" and week 42 as
  // "042/".
  return digits.substr(digits.size() - 3) + "/";
}

std::string FilesFolder() { return plat::ProgramFolder() + "Files/"; }
