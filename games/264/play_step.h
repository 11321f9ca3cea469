// One frame of play, callable with or without the screen: the play loop runs
// it drawn and paced; tools and tests step it headless, thousands of frames
// a second, through the same rules in the same order.
//
// Headless stepping needs the game's images, since pickups and the animated
// and swinging hazards are tested pixel-exact against the sprites, and the
// levels come from the level file. For example:
//   plat::TestMode mode; mode.enabled = true; plat::Init(&mode);
//   plat::OpenDisplay(640, 480, 0, 60);      // images live on a display
//   MakeProgramTables();                     // or at least MakeGameTables()
//   plat::ChangeDir(<Files/264/ folder>);    // gfx.png and levs.png
//   LoadGameImages();                        // game/game_assets.h
//   StartGameHeadless(1);
//   while (GameState == 0) StepPlay(held);
// The state is read from game/game_state.h: GameState, Lives, LevelNumber,
// PlayerX, PlayerY, DeathTimer, DeathCount, CurrentScore (game/game.h), and
// FrameEffects for the sound effects the last frame started.
#pragma once

#include <vector>

#include "game_state.h"

// The actions play reads, for player 1: action 3 (left), 5 (right), 10 (run)
// and 0 or 11 (jump).
struct HeldActions {
  bool left = false, right = false, run = false, jump = false;
};
HeldActions ReadHeldActions();

// ---- one frame
// The effects the last frame started, in order (played only when shown).
extern std::vector<int> FrameEffects;

// The start of a game without any screen: the start-of-game values, then
// level `level` (normally 1) loaded as StartLevel(level, 0) loads it.
void StartGameHeadless(int level = 1);

// One frame of play, headless: no drawing, sound, frame end or waiting. Level
// changes through the exit and restarts after a death load their level
// headless; a completed game sets GameState to 993.
void StepPlay(const HeldActions& held);

// One frame of the real game: drawn, with sounds, level screens, the frame
// end (and so the pause menu) and the "Game Over" picture once the game has
// been quit. Reads the controls itself when it moves the player.
void PlayShownFrame();
// The same with the actions given, for a stored run played on screen.
void PlayShownFrame(const HeldActions& held);
