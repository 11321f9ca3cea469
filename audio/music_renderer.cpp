#include "audio/music_renderer.h"

#include <cmath>

namespace music {

namespace {

// A note cut by the next one on its voice fades over this long, so it ends
// without a click.
constexpr double kReleaseSeconds = 0.006;
// The mix runs straight up to here, and above it bends towards full scale
// without reaching it.
constexpr float kCeilingKnee = 0.9f;

float Ceiling(float x) {
  const float magnitude = x < 0 ? -x : x;
  if (magnitude <= kCeilingKnee) return x;
  const float over = (magnitude - kCeilingKnee) / (1.0f - kCeilingKnee);
  const float bent = kCeilingKnee + (1.0f - kCeilingKnee) * over / (1.0f + over);
  return x < 0 ? -bent : bent;
}

}  // namespace

double PitchRatio(int semitones) {
  static constexpr double kSemitone[12] = {
      1.0,
      1.0594630943592953,
      1.1224620483093730,
      1.1892071150027210,
      1.2599210498948732,
      1.3348398541700344,
      1.4142135623730951,
      1.4983070768766815,
      1.5874010519681994,
      1.6817928305074290,
      1.7817974362806785,
      1.8877486253633868,
  };
  int octaves = semitones / 12, within = semitones % 12;
  if (within < 0) within += 12, octaves -= 1;
  return std::ldexp(kSemitone[within], octaves);   // exact: a power of two
}

Renderer::Renderer(const Song& song, const VoiceSamples& samples, uint32_t seed, int rate)
    : song_(song), samples_(samples), generator_(song, seed), rate_(rate > 0 ? rate : 48000) {
  stepFrames_ = static_cast<double>(rate_) * 60.0 / (song.tempo * song.stepsPerBeat);
  for (int v = 0; v < kVoiceKinds; ++v) {
    // Constant power across the pan; sqrt is exactly rounded everywhere.
    const float pan = song.voices[static_cast<std::size_t>(v)].pan;
    panLeft_[static_cast<std::size_t>(v)] = std::sqrt(0.5f * (1.0f - pan));
    panRight_[static_cast<std::size_t>(v)] = std::sqrt(0.5f * (1.0f + pan));
  }
  mix_.resize(2 * 4096);
}

long long Renderer::LoopFrame() const {
  return StepFrame(static_cast<long long>(song_.chords.size()) * song_.StepsPerBar());
}

void Renderer::FadeIn(int ms) {
  const long long frames = static_cast<long long>(ms) * rate_ / 1000;
  if (frames <= 0) return;
  fade_ = 0;
  fadeStep_ = 1.0f / static_cast<float>(frames);
}

void Renderer::Trigger(const NoteEvent& event) {
  const std::size_t v = static_cast<std::size_t>(event.voice);
  const float releaseStep = static_cast<float>(1.0 / (kReleaseSeconds * rate_));
  // Bass and lead are one note at a time; the chords voice changes chord as
  // a whole; a drum piece cuts only its own last hit (and a closed hat
  // chokes the open one).
  for (Playing& p : playing_) {
    if (!p.active || p.voice != event.voice || p.started == frame_ || p.release > 0) continue;
    const bool drum = event.voice == static_cast<int>(VoiceKind::Drum);
    if (!event.cut && drum && p.piece != event.piece && !(event.piece == 2 && p.piece == 3)) continue;
    p.release = releaseStep;
  }
  if (event.cut || muted_[v] || !samples_[v]) return;
  const SampleSet& set = *samples_[v];
  const Sample* sample = nullptr;
  if (event.piece >= 0) {
    sample = &set.drums[static_cast<std::size_t>(event.piece)];
  } else {
    for (const Sample& s : set.notes) {
      const int distance = std::abs(s.midi - event.midi);
      if (!sample || distance < std::abs(sample->midi - event.midi) ||
          (distance == std::abs(sample->midi - event.midi) && s.midi < sample->midi))
        sample = &s;
    }
  }
  if (!sample || sample->frames.size() < 2) return;

  // A free slot, else the oldest note (a releasing one first).
  Playing* slot = nullptr;
  for (Playing& p : playing_) {
    if (!p.active) {
      slot = &p;
      break;
    }
    if (!slot || (p.release > 0) > (slot->release > 0) ||
        ((p.release > 0) == (slot->release > 0) && p.started < slot->started))
      slot = &p;
  }
  const Voice& voice = song_.voices[v];
  const float level = event.velocity * voice.volume;
  Playing& p = *slot;
  p.sample = sample;
  p.position = 0;
  p.increment = static_cast<double>(sample->rate) / rate_ * (event.piece >= 0 ? 1.0 : PitchRatio(event.midi - sample->midi));
  p.left = level * panLeft_[v];
  p.right = level * panRight_[v];
  p.envelope = 1;
  p.release = 0;
  p.voice = event.voice;
  p.piece = event.piece;
  p.started = frame_;
  p.active = true;
  if (onsets_) onsets_->push_back(Onset{frame_, event.voice, event.piece, event.midi, generator_.Bar()});
}

void Renderer::MixRun(float* mix, int frames) {
  for (int i = 0; i < 2 * frames; ++i) mix[i] = 0;
  for (Playing& p : playing_) {
    if (!p.active) continue;
    const float* data = p.sample->frames.data();
    const double last = static_cast<double>(p.sample->frames.size() - 1);
    for (int i = 0; i < frames; ++i) {
      if (p.position >= last || p.envelope <= 0) {
        p.active = false;
        break;
      }
      const std::size_t at = static_cast<std::size_t>(p.position);
      const float fraction = static_cast<float>(p.position - static_cast<double>(at));
      float s = data[at] + (data[at + 1] - data[at]) * fraction;
      s *= p.envelope;
      mix[2 * i] += s * p.left;
      mix[2 * i + 1] += s * p.right;
      p.position += p.increment;
      if (p.release > 0) p.envelope -= p.release;
    }
  }
}

void Renderer::Render(float* stereo, int frames) {
  const int fadeOut = fadeOutMs_.exchange(0);
  if (fadeOut > 0 && !finished_.load()) {
    const long long fadeFrames = static_cast<long long>(fadeOut) * rate_ / 1000;
    fadeStep_ = -(fade_ > 0 ? fade_ : 1.0f) / static_cast<float>(fadeFrames > 0 ? fadeFrames : 1);
  }
  if (finished_.load()) {
    for (int i = 0; i < 2 * frames; ++i) stereo[i] = 0;
    return;
  }
  generator_.SetMood(mood_.load());
  // The volume moves to its new value across the block rather than at once.
  const float target = volume_.load();
  // A song starts at the volume it was given, not ramping from full.
  if (frame_ == 0) gain_ = target;
  const float startGain = gain_;
  const float gainStep = (target - startGain) / static_cast<float>(frames > 0 ? frames : 1);
  const float songGain = song_.gain;

  int done = 0;
  while (done < frames) {
    while (frame_ >= StepFrame(step_)) {
      const int count = generator_.NextStep(events_);
      for (int i = 0; i < count; ++i) Trigger(events_[i]);
      ++step_;
    }
    long long run = StepFrame(step_) - frame_;
    if (run > frames - done) run = frames - done;
    if (run > static_cast<long long>(mix_.size() / 2)) run = static_cast<long long>(mix_.size() / 2);
    const int n = static_cast<int>(run);
    MixRun(mix_.data(), n);
    float* out = stereo + 2 * done;
    for (int i = 0; i < n; ++i) {
      const int along = done + i + 1;
      gain_ = along == frames ? target : startGain + gainStep * static_cast<float>(along);
      if (fadeStep_ != 0) {
        fade_ += fadeStep_;
        if (fade_ >= 1) fade_ = 1, fadeStep_ = 0;
        if (fade_ <= 0) fade_ = 0, fadeStep_ = 0, finished_.store(true);
      }
      const float g = songGain * gain_ * fade_;
      out[2 * i] = Ceiling(mix_[2 * static_cast<std::size_t>(i)] * g);
      out[2 * i + 1] = Ceiling(mix_[2 * static_cast<std::size_t>(i) + 1] * g);
    }
    frame_ += n;
    done += n;
  }
  gain_ = target;
}

}  // namespace music
