// State shared by the audio files of the platform: the SDL output, OpenAL
// Soft's loopback device that mixes into it, and the sounds and channels.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#endif
#ifndef AL_FORMAT_MONO_FLOAT32
// AL_EXT_float32's formats: emscripten's OpenAL plays them, but it has no
// alext.h to name them.
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011
#endif

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/internal.h"

namespace plat::detail {

// ---- one audio output: from the first use until Shutdown
struct AudioOutput {
  bool tried = false;                 // an open was attempted (it is not retried until closed)
  ALCdevice* mixer = nullptr;         // the loopback device
  ALCcontext* context = nullptr;
  SDL_AudioDeviceID device = 0;       // 0 when no SDL driver opened a device
  bool playing = false;               // something plays the mix: the SDL device, or the browser
  std::string driver;                 // the SDL driver that opened it
  int rate = 0;
  std::unordered_map<int, int> sounds;   // AL buffer -> channels (1 or 2)
  std::unordered_set<int> freed;         // AL buffers freed while a channel still plays them
  std::unordered_set<int> channels;      // AL sources
};
extern AudioOutput Audio;
// The driver SetAudioDriver chose; empty for SDL's default.
extern std::string ChosenAudioDriver;

// Opens the output on first use. True when sounds can be made (the mixer
// is there); channels also need Audio.playing.
bool EnsureAudio();

// Deletes the freed buffers that no channel plays any more, taking them off
// the finished channels that still hold them. Call with the mix locked.
void ReleaseFreedSounds();

// Holds the output's callback off while the main thread changes the mix, so
// a cue, its settings and its start reach the mixer between two renders.
class MixLock {
 public:
  MixLock() : device_(Audio.device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~MixLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  MixLock(const MixLock&) = delete;
  MixLock& operator=(const MixLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

// Makes Audio.context, just made on Audio.mixer, current, ready for panned
// channels; where it was not made or cannot be current, the context and the
// mixer go and it is false.
bool StartContext();

// Deletes every channel's source and every sound's buffer, freed or not,
// then the context and the mixer: the output starts afresh. Whatever plays
// the mix must have stopped.
void CloseMixer();

// The music stream (platform/audio/music_stream.cpp): refills its queue (on the
// desktop from the output's callback, before the mix is rendered), and
// deletes its source and buffers before the context goes.
void FillMusicStream();
void CloseMusicStream();

// Whether the handle is a channel, and an OpenAL source's play state.
bool IsChannel(int channel);
ALint SourceState(ALuint source);

}  // namespace plat::detail
