// The game's own tables and the state of the game in progress, grouped by
// how long each value lives. Made at start-up by MakeGameTables; a game
// starts from ResetGameState.
#pragma once

#include <vector>

// ---- whole run, replaced at every display set-up (0 while not loaded;
// the logo, GameLogo, is the framework's: display/game_identity.h)
extern int GameSprites;     // "gfx.png", 400 cells of 16 x 16
extern int LevelImages;     // "levs.png", 400 cells of 16 x 16, one level each
extern int StatusFont;      // the margins' score and lives, "B612-Regular.otf" (0: none)

// ---- one game
extern int GameState;       // 0 playing, 99 quit from the pause menu, 993 completed
extern int Lives;           // counts down from 20, with no lower bound
extern int LevelNumber;     // the level being played, from 1
extern int DeathCount;      // deaths begun in this game, for tools and tests

// ---- one level: the grid, and the player, who is placed by the level
extern std::vector<int> LevelGrid;     // 1024 tile values, row * 16 + column (rows 0-15 used)
extern std::vector<int> TileTimers;    // crumbling-ledge countdowns, same indexing
extern int PlayerX, PlayerY;           // top-left of the player's box, game pixels
extern int PlayerAnim;                 // sprite frame is PlayerAnim / 3
extern int SpeedX;                     // -2 .. 2 game pixels per frame
extern int SpeedY;                     // -4 .. 6, positive downward
extern int Facing;                     // -1 after moving left, 1 after moving right
extern int GravityTick;                // 0, 1, 2: gravity acts on 0
extern int JumpWindow;                 // frames left in which a jump may start
extern int JumpHeld;                   // 1 while a jump action has been held since the last jump
// What the player sees of the re-press jump; none of it steers the rules.
extern int JumpAirFrames;              // frames since the jump left the ground; -1 when not in a jump
extern int JumpDownBefore;             // 1 when a jump action was held the frame before
extern int JumpCue;                    // the last second press's verdict: a jump_cue value
extern int JumpCueFrames;              // frames the verdict still shows; 0 when none shows
extern int DeathTimer;                 // 0 alive; 1-89 the death sequence
extern int PickupsNow, PickupsBefore;  // pickups counted this frame and the frame before
extern int SwingPhase;                 // 0-1436 in steps of 4, degrees
extern int CycleA;                     // 0-31, hazard tile 41's animation
extern int CycleB;                     // 0-47, hazard tile 61's animation

// The verdicts on a second jump press after a take-off.
namespace jump_cue {
inline constexpr int None = 0;
inline constexpr int Early = 1;   // the jump started over, barely higher: frames 1-2 after the take-off
inline constexpr int Right = 2;   // frames 3-5: the higher jump
inline constexpr int Late = 3;    // past the window while still rising: nothing happened
inline constexpr int ShowFrames = 45;
}  // namespace jump_cue

// The start of a game: score, badges and counters 0, 20 lives, level 1 and
// every per-level value at its start value. Loads no level.
void ResetGameState();
