// The shell's frame end, handed to display/frame.h's EndFrame at start-up.
#pragma once

// Pop-ups, the global keys, the pause menu and the settings panel, the debug
// overlay, the pointer, pacing, notices, the present and the window-close
// check; returns the pause menu's result when one was opened, else 0.
int ShellEndFrame(int showPointer);
