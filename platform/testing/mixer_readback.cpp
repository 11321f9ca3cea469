// What the mixer holds, read back for tests: channels and sounds.
#include "platform/audio/audio_internal.h"
#include "platform/testing/testing.h"

namespace plat {
using namespace detail;

ChannelState TestChannelState(int channel) {
  ChannelState state;
  // An unknown handle returns the default state, with exists false.
  if (!IsChannel(channel)) return state;
  MixLock lock;
  // Channel handles are used as OpenAL source names, and sound handles below as buffer names.
  const ALuint source = static_cast<ALuint>(channel);
  state.exists = true;
  ALint buffer = 0, offset = 0;
  alGetSourcei(source, AL_BUFFER, &buffer);
  alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
  state.sound = buffer;
  state.sampleOffset = offset;
  alGetSourcef(source, AL_GAIN, &state.volume);
  alGetSourcef(source, AL_PITCH, &state.rate);
  ALfloat x = 0, y = 0, z = 0;
  alGetSource3f(source, AL_POSITION, &x, &y, &z);
  // Pan is read back as the source's x position.
  state.pan = x;
  const ALint al = SourceState(source);
  // AL_INITIAL means cued and not yet started; a paused or stopped source leaves both flags false.
  state.cued = al == AL_INITIAL;
  state.playing = al == AL_PLAYING;
  return state;
}

SoundState TestSoundState(int sound) {
  SoundState state;
  if (Audio.sounds.count(sound) == 0) return state;
  MixLock lock;
  const ALuint buffer = static_cast<ALuint>(sound);
  ALint rate = 0, channels = 0, bits = 0, size = 0;
  alGetBufferi(buffer, AL_FREQUENCY, &rate);
  alGetBufferi(buffer, AL_CHANNELS, &channels);
  alGetBufferi(buffer, AL_BITS, &bits);
  alGetBufferi(buffer, AL_SIZE, &size);
  state.exists = true;
  state.rate = rate;
  state.channels = channels;
  state.bits = bits;
  // Frames are the byte size divided by the bytes per frame: 8000 bytes of 16-bit stereo is 8000 /
  // 4 = 2000 frames.
  state.frames = channels > 0 && bits > 0 ? size / (channels * bits / 8) : 0;
  return state;
}

int TestSoundsHeld() { return static_cast<int>(Audio.sounds.size() + Audio.freed.size()); }

}  // namespace plat
