// Turns a music description into notes, one step at a time and without
// end: each bar every voice draws one of its patterns by weight (among those
// whose mood range holds the current mood), plays a fill on the last bar of
// a phrase, and varies steps by chance, so each repeat differs. After the
// last chord play resumes at the loop bar. The same song and seed give the
// same notes on every machine (music_random.h).
#pragma once

#include <array>
#include <cstdint>

#include "audio/music_random.h"
#include "audio/music_song.h"

namespace music {

struct NoteEvent {
  int voice = 0;          // VoiceKind
  int piece = -1;         // drum piece, or -1 for a pitched note
  int midi = 0;           // pitched notes: MIDI note number, 60 = middle C
  float velocity = 1;     // 0..1
  bool cut = false;       // '^': the voice's sounding notes end, nothing starts
};

constexpr int kMaxEventsPerStep = kVoiceKinds * kMaxLanes * 4;

class Generator {
 public:
  Generator(const Song& song, uint32_t seed);

  // Writes the events of the next step into out (room for
  // kMaxEventsPerStep) and returns how many.
  int NextStep(NoteEvent* out);
  // 0..1; read at the start of each bar.
  void SetMood(float mood) { mood_ = mood; }

  // The song's bar (from 0) and chord of the step NextStep made last.
  int Bar() const { return bar_; }
  const Chord& BarChord() const { return song_.chords[static_cast<std::size_t>(bar_)]; }

 private:
  void StartBar();
  const Pattern* Draw(const std::vector<Pattern>& list, Random& random) const;
  int NoteFor(int voice, char step, int* out);

  const Song& song_;
  float mood_ = 0;
  int bar_ = -1;            // the song's bar being played
  int step_ = 0;            // within the bar
  long long barsPlayed_ = 0;
  std::array<Random, kVoiceKinds> random_;
  std::array<int, kVoiceKinds> lastNote_{};
  std::array<int, kVoiceKinds> laneCount_{};
  // This bar's steps for each voice and lane, variations applied; 'g' is a
  // ghost hat a variation added.
  std::array<std::array<std::array<char, kMaxStepsPerBar>, kMaxLanes>, kVoiceKinds> steps_{};
};

}  // namespace music
