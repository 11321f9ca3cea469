// The audio output: OpenAL Soft mixes every channel on its loopback device,
// and an SDL audio device pulls the mix from it. The loopback device opens on
// any machine, so with SDL's "dummy" driver behind it channels still play
// and finish where there is no sound card.
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_internal.h"

namespace plat::detail {

AudioOutput Audio;

namespace {

constexpr int kFramesPerCallback = 1024;   // about 23 ms at 44.1 kHz
bool SdlAudioStarted = false;

// Runs on SDL's audio thread: the mix of every channel, float stereo, which
// is the format the device was opened with.
void SDLCALL RenderMix(void*, Uint8* stream, int length) {
  const int frames = length / static_cast<int>(2 * sizeof(float));
  if (Audio.mixer && frames > 0) {
    FillMusicStream();
    alcRenderSamplesSOFT(Audio.mixer, stream, frames);
  } else {
    std::memset(stream, 0, static_cast<size_t>(length));
  }
}

bool OpenMixer() {
  // The mixer is a loopback device: OpenAL's own back ends never play, yet
  // its first call probes them, and PulseAudio's client then makes shared
  // memory files and a thread of its own. A process allowed to write no
  // file (the score server's replay checker) is killed for that. A choice
  // made in the environment stands.
  setenv("ALSOFT_DRIVERS", "null", 0);
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  Audio.mixer = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!Audio.mixer) return false;
  for (int rate : {44100, 48000}) {
    if (alcIsRenderFormatSupportedSOFT(Audio.mixer, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      Audio.rate = rate;
      break;
    }
  }
  if (Audio.rate != 0) {
    // HRTF off: effects are panned between two speakers, not placed around a
    // head. The limiter keeps many loud effects at once from clipping hard.
    // No effect slots are used, so no source needs sends to one: without
    // them each of the mixer's voices is smaller (0.7 MB in all).
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            Audio.rate,
                                 ALC_HRTF_SOFT,            ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_TRUE,
                                 ALC_MAX_AUXILIARY_SENDS,  0,
                                 0};
    Audio.context = alcCreateContext(Audio.mixer, attributes);
  }
  return StartContext();
}

// driver: an SDL driver name, or nullptr for SDL's own choice.
bool OpenDevice(const char* driver) {
  if (SDL_AudioInit(driver) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = Audio.rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kFramesPerCallback;
  want.callback = RenderMix;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to what the hardware takes, so the
  // callback always renders the format OpenAL was set up for.
  Audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (Audio.device == 0) {
    SDL_AudioQuit();
    return false;
  }
  SdlAudioStarted = true;
  Audio.playing = true;
  const char* name = SDL_GetCurrentAudioDriver();
  Audio.driver = name ? name : "";
  SDL_PauseAudioDevice(Audio.device, 0);
  return true;
}

}  // namespace

bool EnsureAudio() {
  if (Audio.tried) return Audio.context != nullptr;
  Audio.tried = true;
  if (!OpenMixer()) return false;
  // SDL_AUDIODRIVER in the environment outranks the saved choice, as in any
  // SDL program: a run that names a driver there gets it (the smoke tests
  // capture the shipped program's mix through "disk" this way), and SDL's
  // own choice (no name) is what reads it.
  const char* named = SDL_getenv("SDL_AUDIODRIVER");
  std::string wanted = Run.test.enabled            ? (Run.test.audioDriver ? Run.test.audioDriver : "dummy")
                       : named && named[0] != '\0' ? std::string()
                                                   : ChosenAudioDriver;
  if (!OpenDevice(wanted.empty() ? nullptr : wanted.c_str()) && wanted != "dummy") OpenDevice("dummy");
  return true;
}

void CloseAudio() {
  // The callback stops first, so nothing renders from what is deleted next.
  if (Audio.device) SDL_CloseAudioDevice(Audio.device);
  if (SdlAudioStarted) SDL_AudioQuit();
  SdlAudioStarted = false;
  CloseMixer();
}

}  // namespace plat::detail
