// Pieces of one frame of play shared by the frame and the movement rules.
// Not part of the game's interface: see game/play_step.h.
#pragma once

#include "play_step.h"

// Starts effect n: recorded in FrameEffects, and played when shown.
void StartEffect(int n, bool shown);
// Starts the death sequence unless it already runs.
void StartDeath();
// Step 9 of the frame: movement, tile rules and jumping for a living player.
void MovePlayer(const HeldActions& held, bool shown);
// Solid from above: the ledges, the block and the crumbling ledge.
bool IsSolidTile(int tile);
