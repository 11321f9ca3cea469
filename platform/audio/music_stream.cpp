// The music stream: one OpenAL source with a small queue of buffers, refilled
// from the caller's fill as they are played. On the desktop the refill runs
// on the audio thread just before OpenAL Soft renders each mix, so the queue
// cannot run dry while the fill keeps up; in the browser the frame loop
// refills a longer queue.
#include <fstream>
#include <cstring>

#include "platform/audio/audio_internal.h"
#include "platform/audio/music_stream.h"
#include "platform/audio/sound_decoding.h"

namespace plat {
using namespace detail;

namespace {

#ifdef __EMSCRIPTEN__
constexpr int kBuffers = 12;   // 240 ms: rides over a slow frame
#else
constexpr int kBuffers = 3;    // 60 ms: more than one callback of the device
#endif

struct MusicStream {
  MusicFill fill = nullptr;
  void* user = nullptr;
  ALuint source = 0;
  ALuint buffers[kBuffers] = {};
  int blockFrames = 0;          // 20 ms at the output's rate
  std::vector<float> block;
  int underruns = 0;
};
MusicStream Stream;

bool MakeSource() {
  if (Stream.source) return true;
  alGetError();
  alGenSources(1, &Stream.source);
  if (alGetError() != AL_NO_ERROR) {
    Stream.source = 0;
    return false;
  }
  alGenBuffers(kBuffers, Stream.buffers);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &Stream.source);
    Stream.source = 0;
    return false;
  }
  alSourcei(Stream.source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(Stream.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
#ifdef AL_DIRECT_CHANNELS_SOFT
  alSourcei(Stream.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
#endif
  Stream.blockFrames = Audio.rate / 50;
  Stream.block.assign(static_cast<std::size_t>(2 * Stream.blockFrames), 0.0f);
  return true;
}

void QueueBlock(ALuint buffer) {
  Stream.fill(Stream.user, Stream.block.data(), Stream.blockFrames, Audio.rate);
  alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, Stream.block.data(),
               static_cast<ALsizei>(Stream.block.size() * sizeof(float)), Audio.rate);
  alSourceQueueBuffers(Stream.source, 1, &buffer);
}

// Empties the queue; the source must be stopped.
void Unqueue() {
  ALint queued = 0;
  alGetSourcei(Stream.source, AL_BUFFERS_QUEUED, &queued);
  ALuint taken[kBuffers];
  if (queued > 0) alSourceUnqueueBuffers(Stream.source, queued > kBuffers ? kBuffers : queued, taken);
}

}  // namespace

namespace detail {

void FillMusicStream() {
  if (!Stream.fill || !Stream.source) return;
  ALint processed = 0;
  alGetSourcei(Stream.source, AL_BUFFERS_PROCESSED, &processed);
  for (int i = 0; i < processed && i < kBuffers; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(Stream.source, 1, &buffer);
    QueueBlock(buffer);
  }
  // Played to its end before the refill came: start again from what is queued.
  if (SourceState(Stream.source) != AL_PLAYING) {
    ++Stream.underruns;
    alSourcePlay(Stream.source);
  }
}

void CloseMusicStream() {
  if (Stream.source) {
    alSourceStop(Stream.source);
    Unqueue();
    alDeleteSources(1, &Stream.source);
    alDeleteBuffers(kBuffers, Stream.buffers);
  }
  const int underruns = Stream.underruns;
  Stream = MusicStream{};
  Stream.underruns = underruns;
}

}  // namespace detail

bool StartMusicStream(MusicFill fill, void* user) {
  if (!fill || !EnsureAudio() || !Audio.playing) return false;
  MixLock lock;
  if (!MakeSource()) return false;
  alSourceStop(Stream.source);
  Unqueue();
  Stream.fill = fill;
  Stream.user = user;
  for (ALuint buffer : Stream.buffers) QueueBlock(buffer);
  alSourcePlay(Stream.source);
  return true;
}

void StopMusicStream() {
  MixLock lock;
  Stream.fill = nullptr;
  Stream.user = nullptr;
  if (!Stream.source) return;
  alSourceStop(Stream.source);
  Unqueue();
}

void WithMusicStreamHeld(void (*change)(void* user), void* user) {
  MixLock lock;
  change(user);
}

int MusicStreamRate() { return EnsureAudio() && Audio.playing ? Audio.rate : 0; }

void PumpMusicStream() {
#ifdef __EMSCRIPTEN__
  FillMusicStream();
#endif
}

int MusicStreamUnderruns() { return Stream.underruns; }

bool ReadSoundSamples(const std::string& path, std::vector<float>& mono, int& rate) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<unsigned long long>(size) > kMaxSoundBytes) return false;
  in.seekg(0);
  bytes.resize(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  DecodedSound sound;
  if (!DecodeSound(bytes.data(), bytes.size(), sound)) return false;
  const std::size_t frames = sound.Frames();
  mono.assign(frames, 0.0f);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < sound.channels; ++c) {
      const std::size_t at = (f * static_cast<std::size_t>(sound.channels) + static_cast<std::size_t>(c));
      if (sound.isFloat) {
        float value;
        std::memcpy(&value, sound.bytes.data() + at * 4, 4);
        sum += value;
      } else {
        int16_t value;
        std::memcpy(&value, sound.bytes.data() + at * 2, 2);
        sum += static_cast<float>(value) / 32768.0f;
      }
    }
    mono[f] = sum / static_cast<float>(sound.channels);
  }
  rate = sound.rate;
  return true;
}

}  // namespace plat
