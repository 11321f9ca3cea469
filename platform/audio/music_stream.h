// The music's one streamed output, beside the effects' channels: the caller
// makes the samples block by block and the platform queues them on a
// source of the same OpenAL mixer (the loopback device on the desktop,
// emscripten's Web Audio in the browser). Included by platform/platform.h.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Makes `frames` frames of interleaved stereo float at `rate` frames a
// second. On the desktop it runs on the audio thread, in the browser on the
// main thread (PumpMusicStream); never at the same time as the calls below
// that say they hold it off.
using MusicFill = void (*)(void* user, float* stereo, int frames, int rate);

// Starts the stream pulling from fill, in place of any earlier fill (held
// off). False when there is no audio output to play it.
bool StartMusicStream(MusicFill fill, void* user);
// Stops it: when this returns, fill is not called again and nothing queued
// plays on.
void StopMusicStream();
// Runs change while fill is held off (a swap of what fill reads).
void WithMusicStreamHeld(void (*change)(void* user), void* user);
// The output's rate; opens the output. 0 where there is none.
int MusicStreamRate();
// Tops the queue up. The browser has no audio thread, so the frame loop
// calls this every frame; on the desktop the audio thread fills and this
// does nothing.
void PumpMusicStream();
// Times the stream ran dry and restarted since the program began.
int MusicStreamUnderruns();

// A sound file (WAV or Ogg Vorbis) as mono float samples (stereo files are
// averaged). False for what cannot be read; needs no audio output.
bool ReadSoundSamples(const std::string& path, std::vector<float>& mono, int& rate);

}  // namespace plat
