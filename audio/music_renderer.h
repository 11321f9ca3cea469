// Plays a song's notes on its voices' sample sets, block by block as it is
// asked for samples: the generator's steps fall on exact frames of the
// tempo, each note is its set's nearest sample resampled to its pitch, and
// the mix passes a fade, the live volume and a soft ceiling that never
// reaches full scale. Plain arithmetic only (no libm curves), so a song and
// seed give the same samples wherever it runs at the same rate.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/music_generator.h"
#include "audio/music_song.h"

namespace music {

struct Sample {
  std::vector<float> frames;   // mono, -1..1
  int rate = 48000;
  int midi = 60;               // the note it sounds as recorded (pitched sets)
};

// One voice's samples: the pitched notes (any order), or the drum pieces
// (empty where the set has none).
struct SampleSet {
  std::vector<Sample> notes;
  std::array<Sample, kDrumPieces> drums;
};
using VoiceSamples = std::array<const SampleSet*, kVoiceKinds>;

// A note that started, for tests: its first frame and what it was.
struct Onset {
  long long frame = 0;
  int voice = 0, piece = -1, midi = 0, bar = 0;
};

class Renderer {
 public:
  // samples: one set per voice the song has (nullptr: the voice is silent).
  // The song and sets must outlive the renderer.
  Renderer(const Song& song, const VoiceSamples& samples, uint32_t seed, int rate);

  // Writes the next frames, interleaved stereo, -1 < x < 1.
  void Render(float* stereo, int frames);

  // Safe from another thread than Render's: each is read once a block.
  void SetVolume(float volume) { volume_.store(volume); }
  void SetMood(float mood) { mood_.store(mood); }
  void FadeOut(int ms) { fadeOutMs_.store(ms < 1 ? 1 : ms); }
  bool Finished() const { return finished_.load(); }

  // Before the first Render only.
  void FadeIn(int ms);
  void Record(std::vector<Onset>* onsets) { onsets_ = onsets; }
  void Mute(int voice) { muted_[static_cast<std::size_t>(voice)] = true; }

  // The first frame of a step (from 0), and of the bar the song loops to on
  // its first repeat.
  long long StepFrame(long long step) const {
    return static_cast<long long>(static_cast<double>(step) * stepFrames_ + 0.5);
  }
  long long LoopFrame() const;
  int Rate() const { return rate_; }

 private:
  struct Playing {
    const Sample* sample = nullptr;
    double position = 0, increment = 1;
    float left = 0, right = 0;      // velocity, voice volume and pan
    float envelope = 1, release = 0;
    int voice = 0, piece = -1;
    long long started = 0;
    bool active = false;
  };
  static constexpr int kMaxPlaying = 32;

  void Trigger(const NoteEvent& event);
  void MixRun(float* mix, int frames);

  const Song& song_;
  VoiceSamples samples_;
  Generator generator_;
  int rate_;
  double stepFrames_;
  long long frame_ = 0, step_ = 0;
  std::array<Playing, kMaxPlaying> playing_{};
  std::array<bool, kVoiceKinds> muted_{};
  std::array<float, kVoiceKinds> panLeft_{}, panRight_{};
  std::vector<float> mix_;
  std::vector<Onset>* onsets_ = nullptr;
  NoteEvent events_[kMaxEventsPerStep];

  float gain_ = 1;                  // the live volume as last applied
  float fade_ = 1, fadeStep_ = 0;   // per frame; fading out when negative
  std::atomic<float> volume_{1};
  std::atomic<float> mood_{0};
  std::atomic<int> fadeOutMs_{0};
  std::atomic<bool> finished_{false};
};

// 2^(semitones/12), from a table, so no platform's pow is involved.
double PitchRatio(int semitones);

}  // namespace music
