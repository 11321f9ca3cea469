// The music's sample sets: one per voice kind a song names, read from the
// WAV files the asset tools make (Files/Common/music/, or a week's own
// Files/<week>/music/), kept for the run and shared between songs.
#pragma once

#include <string>
#include <vector>

#include "audio/music_renderer.h"
#include "audio/music_song.h"

// Loads the sets a song's voices name, each from the first of folders (each
// with a music/ folder inside) that has its files: pitched sets from
// SET-cN.wav (the C of octave N as recorded, N 0-8), drum sets from
// SET-kick.wav, SET-snare.wav and the other pieces. False, with error, when a
// voice's set has no sample at all.
bool LoadMusicSamples(const music::Song& song, const std::vector<std::string>& folders,
                      music::VoiceSamples& samples, std::string& error);
// Lets every set go; no renderer may still use them.
void ForgetMusicSamples();
// Bytes the kept sets' samples take.
long long MusicSampleBytes();
