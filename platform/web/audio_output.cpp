// The audio output in the browser: emscripten's OpenAL mixes every channel
// into the page's Web Audio itself, so there is no loopback device and no
// SDL audio device behind it. The page's audio starts with the first key or
// click, as browsers allow (emscripten resumes it then).
#include "platform/audio/audio_internal.h"

namespace plat::detail {

AudioOutput Audio;

bool EnsureAudio() {
  if (Audio.tried) return Audio.context != nullptr;
  Audio.tried = true;
  Audio.mixer = alcOpenDevice(nullptr);
  if (!Audio.mixer) return false;
  Audio.context = alcCreateContext(Audio.mixer, nullptr);
  if (!StartContext()) return false;
  ALCint rate = 0;
  alcGetIntegerv(Audio.mixer, ALC_FREQUENCY, 1, &rate);
  Audio.rate = rate;
  Audio.driver = "Web Audio";
  Audio.playing = true;
  return true;
}

void CloseAudio() {
  CloseMixer();
}

}  // namespace plat::detail
