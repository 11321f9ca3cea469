// The run being shown: what the shell asked of a playback (a replay or a
// level's demo), read by the level screens and the shown frame, which sit
// below the stored runs that start it.
#pragma once

#include "util/input_script.h"

extern PlaybackHooks ActivePlayback;
extern bool PlaybackStopped;
// The playback's stop check (none outside a playback); true once stopped.
bool PlaybackStopAsked();
// A level screen's wait of ms milliseconds, cut short when a playback stops.
void WaitLevelScreen(int ms);
