// The generative music player: one song at a time from a music description
// (format in assets/README.md), made block by block as the platform's music
// stream plays it, at MusicVolume x MasterVolume. A week starts it; the
// framework itself never does.
#pragma once

#include <cstdint>
#include <string>


// Starts the song file `name`, from the game's folder or else Files/Common/,
// with a seed mixed into the song's own. A song playing already fades out
// over fadeMs while the new one fades in; the same song still playing is
// left alone. False, with a log line, when the song or its sample sets
// cannot be read, or there is no audio output.
bool StartMusic(const std::string& name, uint32_t seed, int fadeMs = 500);
// Fades the song out over fadeMs; the stream stops once it is silent.
void StopMusic(int fadeMs = 500);
// 0 (calm) .. 1: patterns with a mood range are drawn only inside it, from
// the next bar on.
void SetMusicMood(float mood);
// Once a frame: the volume settings, heard as they change; songs that have
// faded out let go; in the browser, the stream's queue topped up.
void UpdateMusic();
// The song playing (not fading out), or "".
std::string MusicPlaying();
// Stops at once and lets every song and sample set go: the farewell's end.
void EndMusic();
