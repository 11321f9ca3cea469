// What a game gives the framework. The framework reaches the game only
// through this header, and the game implements everything declared here; a
// new week's game is this list filled in, its play loop and its assets.
#pragma once

#include <string>
#include <vector>

// ---- the game's constants
// The week comes from the build (the CMake variable POGWIN_WEEK), so the
// asset tools, the tests and the program agree on it.
#ifndef POGWIN_WEEK
#error "POGWIN_WEEK must be defined by the build"
#endif
inline constexpr int WeekNumber = POGWIN_WEEK;
inline const std::string GameName = "Pogwin";
inline const std::string GameShortName = "Zib";
inline const std::string GameTitle = "Zibbing for Glory";
inline const std::string GameKey = "7QM2RV8T";   // eight characters: seeds the score scrambling
inline constexpr int GamePlayerCount = 4;        // players whose controls the settings panel lists
inline constexpr int GameBadgesPerRow = 16;      // badges a score-table row shows

// ---- the values of the game in progress, kept by the game and read by the
// framework between games: the front end steps the mode, and every score
// record stores them.
extern int CurrentScore;
extern int CurrentGameMode;            // this game has a single mode, 0
extern int CurrentLevel;
extern int CurrentGameFlags;
extern int CurrentBadges;
extern std::vector<int> CurrentBest;   // 31 counters, entries 1-30 used

// ---- what the framework shows of the game: the title screen's logo, an
// image handle made by LoadGameAssets (0 while "logo.png" is not loaded).
extern int GameLogo;

// ---- what the framework calls, in the order it calls them
// Start-up: makes the game's tables and resets the values above.
void MakeGameTables();
// Every display set-up, after the common assets: the engine test, then the
// game's images and levels. Images belong to the open display, so this runs
// again after every "Apply".
void LoadGameAssets();
// One whole game from its first level to its score record; called by the
// title screen with PauseState 1 and returns when the game is over.
void PlayGame();
