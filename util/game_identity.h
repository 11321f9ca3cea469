// What the framework knows of the game it hosts, the week included. The
// game hands it over at start-up from its own header (games/<week>/game.h,
// through HostGame), so no room of the framework includes the game and the
// framework is built once for every week.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/input_script.h"

// What a game gives the framework about itself.
struct GameDescription {
  int week = 0;            // the window title, the log, its folder Files/<week>/, the scrambling
  std::string name;        // "Pogwin"
  std::string shortName;   // "Zib"
  std::string title;       // the title line, "Zibbing for Glory"
  std::string key;         // eight characters: seeds the score scrambling
  int playerCount = 1;     // players whose controls the settings panel lists
  int badgesPerRow = 16;   // badges a score-table row shows
  void (*loadAssets)() = nullptr;   // run by every display set-up after the common assets
  // Stored inputs (util/input_script.h): the letters of the game's actions,
  // and the re-simulation of a stored run through the game's own step,
  // headless: steps check by at most `frames` frames of play, touching
  // nothing of the live game, the screen or the shared random numbers.
  std::string actionLetters;
  void (*resimulate)(RunCheck& check, size_t frames) = nullptr;
  // What a stored run's re-simulation starts from beside its frames (its
  // level, its seed), read as resimulate reads it, as one line of text: the
  // score server tells one game from another by this and the frames stepped
  // alone, whatever else the notes and comments say. Left out, every note
  // counts (a comment line still does not).
  std::string (*replayStart)(const InputScript& run) = nullptr;
  // Whether every record gets a replay of its game (saved with it, and
  // offered on the Hiscore page); a game without shows no replay line.
  bool keepsReplays = false;
  // Whether the game plays with the framework's word list (words/,
  // Files/Common/words.dat): loaded once at start-up for a game that asks; a
  // game whose list is missing or damaged says on its title that it cannot
  // start, and starts no game, demo or replay.
  bool usesWords = false;
  // The world table: records go with their replays to the score server at
  // scoreServer (a URL; the environment's POGWIN_SCORE_SERVER overrides it),
  // and the title's panel gets its middle tab. Needs keepsReplays and
  // resimulate: the server plays every replay again before it lists it.
  bool worldTable = false;
  std::string scoreServer;
  // Development builds: after the game's files were rebuilt from their
  // sources and reloaded while it runs, takes up what changed (a level in
  // play laid out again from the new sheet). May be left out.
  void (*sourcesReloaded)() = nullptr;
};

// ---- whole run: the hosted game's constants, set by HostGame
extern int WeekNumber;
extern std::string GameName;
extern std::string GameShortName;
extern std::string GameTitle;
extern std::string GameKey;
extern int GamePlayerCount;
extern int GameBadgesPerRow;
// "#<week> : <name> <short name>": the window title, the log banner and the pause menu's caption.
extern std::string WindowTitle;
extern void (*GameAssetLoader)();
extern std::string GameActionLetters;   // the stored inputs' letters, "LRZJ"
extern void (*GameResimulator)(RunCheck& check, size_t frames);
extern std::string (*GameReplayStart)(const InputScript& run);
extern bool GameKeepsReplays;
extern bool GameUsesWords;
extern bool GameWorldTable;
extern std::string GameScoreServer;   // the game's constant; ScoreServerUrl() says which is used
extern void (*GameSourcesReloaded)();
// The title screen's logo, an image handle loaded by the game (0 while none).
extern int GameLogo;

// ---- one game: the values of the game in progress, written by the game and
// read by the framework: the front end steps the mode, score pop-ups add to
// the score, and every score record stores them.
extern int CurrentScore;
// The score with points added (a bonus, a penalty, a pop-up's). A score is 32
// bits wherever it goes (replays, the checks, the world table); a sum past
// that stops at the end of the range instead of wrapping to the other sign,
// which hours of restart penalties would otherwise reach.
int ScoreSum(int score, int64_t points);
extern int CurrentGameMode;            // this game has a single mode, 0
extern int CurrentLevel;
extern int CurrentGameFlags;
extern int CurrentBadges;
extern std::vector<int> CurrentBest;   // 31 counters, entries 1-30 used

// Takes the game's constants and its asset loader, and makes WindowTitle.
void HostGame(const GameDescription& game);

// A stored run re-simulated whole at once (tools and tests): false when the
// game cannot run it.
bool ResimulateRun(const InputScript& run, RunOutcome& outcome);

// A re-simulated run as only what its re-simulation read: the game's start
// line (GameReplayStart) and the first `stepped` frames, run-length, in the
// game's letters. Two replays of one game give the same text whatever their
// comments, their other notes, their line endings or the way their runs are
// split; one input or the start changed gives another.
std::string ReplayGameText(const InputScript& run, size_t stepped);

// The score server the world table talks to: POGWIN_SCORE_SERVER when set,
// else the game's own, without a trailing '/'.
std::string ScoreServerUrl();

// The game's own folder inside Files/: the week as three digits, then "/".
std::string GameFolder();
// The Files/ folder beside the program, absolute, with a trailing '/'.
std::string FilesFolder();
