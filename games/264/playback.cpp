/*
 * Holds the running playback's hooks and a latched stop flag, which the level screen's wait and
 * the shown frame poll through PlaybackStopAsked.
 */
#include "playback.h"

#include <cstdint>

#include "platform/platform.h"

PlaybackHooks ActivePlayback;
bool PlaybackStopped = false;

bool PlaybackStopAsked() {
  // Latched: once stop() returns true it is not called again until PlaybackStopped is cleared.
  if (!PlaybackStopped && ActivePlayback.stop && ActivePlayback.stop()) PlaybackStopped = true;
  return PlaybackStopped;
}

void WaitLevelScreen(int ms) {
  if (!ActivePlayback.stop) {
    plat::Sleep(ms);
    return;
  }
  const uint32_t start = plat::Millis();
  // Unsigned subtraction keeps elapsed time correct across a wrap of Millis; polling every 5 ms
  // ends the wait soon after a stop.
  while (plat::Millis() - start < static_cast<uint32_t>(ms) && !PlaybackStopAsked()) {
    plat::Sleep(5);
    plat::EndInputFrame();
  }
}
