// A music description: tempo, meter, key, a chord per bar, and for each of
// the four voices the patterns a bar is drawn from (format in
// assets/README.md, "Music descriptions"). Read from text only; the
// generator (music_generator.h) turns it into notes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace music {

enum class VoiceKind { Drum = 0, Bass = 1, Lead = 2, Chords = 3 };
constexpr int kVoiceKinds = 4;
// The description's word for each kind, in VoiceKind order.
constexpr const char* kVoiceKindWords[kVoiceKinds] = {"drum", "bass", "lead", "chords"};

// Drum pieces: the step letter and the sample-set file suffix of each.
constexpr int kDrumPieces = 6;
constexpr const char kDrumLetters[kDrumPieces + 1] = "kshoct";
constexpr const char* kDrumPieceNames[kDrumPieces] = {"kick", "snare", "hat", "open", "clap", "tom"};

// Bounds that keep any description small: the reader refuses what is past them.
constexpr std::size_t kMaxSongBytes = 64 * 1024;
constexpr int kMaxBars = 256;
constexpr int kMaxStepsPerBar = 96;
constexpr int kMaxLanes = 8;
constexpr int kMaxPatterns = 32;

struct Chord {
  int root = 0;                 // pitch class, 0 = C
  std::vector<int> tones;       // semitones above the root, rising, first 0
};

struct Pattern {
  int weight = 1;
  float moodLow = 0, moodHigh = 1;   // drawn only while the mood is in [low, high]
  std::vector<std::string> lanes;    // each one step character per step of a bar
};

struct Voice {
  bool present = false;
  std::string set;              // sample set: Files/<folder>/music/<set>-*.wav
  float volume = 0.7f;          // 0..1
  float pan = 0;                // -1 left .. 1 right
  int octave = 3;               // the octave the chord root sits in (4 holds middle C)
  float vary = 0;               // chance per step of a variation on each repeat
  float fills = 1;              // chance that a phrase's last bar plays a fill
  std::vector<Pattern> patterns, fillPatterns;
};

struct Song {
  std::string title;
  double tempo = 120;           // beats per minute
  int beatsPerBar = 4, beatUnit = 4;
  int stepsPerBeat = 4;
  int tonic = 0;                // pitch class
  std::array<int, 7> scale{0, 2, 4, 5, 7, 9, 11};   // semitones above the tonic
  uint32_t seed = 0;
  std::vector<Chord> chords;    // one per bar
  int phrase = 4;               // bars per phrase
  int loopBar = 0;              // the bar (from 0) play resumes at after the last
  float gain = 0.8f;
  std::array<Voice, kVoiceKinds> voices;

  int StepsPerBar() const { return beatsPerBar * stepsPerBeat; }
  bool InKey(int midi) const;
};

// Reads a description. On failure false, with error "name:line: reason";
// song is then left in an unspecified state.
bool ParseSong(const std::string& text, const std::string& name, Song& song, std::string& error);

// Pitch class of a note name ("C", "F#", "Bb"), or -1.
int NoteClass(const std::string& name);

}  // namespace music
