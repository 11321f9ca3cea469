// The author's loop in a development build: the week's text sources (sprites,
// levels, sound effects) are watched while the game runs; an edited one is
// rebuilt by its asset tool and the display's assets reloaded through the
// path "Apply" takes, so the change shows within a second. The build lists
// the week's sources and the tool of each in Files/<week>/sources.txt, and
// only a development build's program turns the watch on: the shipped one
// watches nothing.
#pragma once

// ---- whole run
extern bool SourceWatchOn;

// Turns the watch on (a development build's main, before the program starts).
void WatchGameSources();
// Called by the frame end: at most every 250 ms, looks whether a listed
// source changed; if so runs its tool, then reloads. Logs "\tRebuilt <file>"
// for each file made again (or "\tCould not rebuild <file>") and
// "\tReloaded Assets".
void CheckGameSources();
