// Sound: the audio output's driver, sounds loaded from files, and the
// channels that play them.
#pragma once

#include <string>

namespace plat {

int CountAudioDrivers();
std::string AudioDriverName(int index);              // index from 0
bool OpenALAvailable();
// Chooses the driver the audio output opens with; empty: the platform's default.
void SetAudioDriver(const std::string& name);
std::string AudioDriverInUse();
// The output opens on the first sound or channel, with the chosen driver;
// where that driver opens no device, SDL's "dummy" driver is taken, so
// channels still play and finish. In test mode TestMode::audioDriver is used.
// WAV (any format SDL reads) or Ogg Vorbis, told apart by content; 0 for a
// missing, damaged or oversized file.
int LoadSound(const std::string& path);
// The handle stops being a sound at once; its samples are released as soon
// as no channel plays them (a channel still sounding it plays on).
void FreeSound(int sound);
int AllocChannel();                                  // 0 when none can be made
void CueSound(int sound, int channel);               // ready at its start, paused
void SetChannelVolume(int channel, float volume);    // 1 as recorded; above 1 louder
void SetChannelPan(int channel, float pan);          // -1 left .. 1 right; mono sounds only
void SetChannelPitch(int channel, float rate);       // speed factor, 1 as recorded
void ResumeChannel(int channel);                     // starts a cued or paused channel
void StopChannel(int channel);
// True while the channel sounds; a cued channel not yet resumed is not playing.
bool ChannelPlaying(int channel);

}  // namespace plat
