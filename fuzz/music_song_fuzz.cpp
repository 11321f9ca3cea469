// Feeds arbitrary bytes to the music description reader; what it accepts is
// then played for a few bars on tiny made-up sample sets, so the generator
// and renderer meet every description the reader lets through.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/music_renderer.h"
#include "audio/music_song.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

const music::SampleSet& TinySet() {
  static const music::SampleSet set = [] {
    music::SampleSet s;
    for (int octave = 1; octave <= 6; octave += 2) {
      music::Sample sample;
      sample.midi = 12 * (octave + 1);
      sample.rate = 8000;
      for (int i = 0; i < 400; ++i) sample.frames.push_back(i % 20 < 10 ? 0.5f : -0.5f);
      s.notes.push_back(sample);
    }
    for (auto& drum : s.drums) {
      drum.rate = 8000;
      drum.frames.assign(200, 0.8f);
    }
    return s;
  }();
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  music::Song song;
  std::string error;
  if (!music::ParseSong(text, "fuzz.song", song, error)) {
    Check(error.rfind("fuzz.song:", 0) == 0);
    return 0;
  }
  Check(!song.chords.empty() && song.chords.size() <= static_cast<std::size_t>(music::kMaxBars));
  Check(song.loopBar >= 0 && song.loopBar < static_cast<int>(song.chords.size()));
  Check(song.StepsPerBar() >= 1 && song.StepsPerBar() <= music::kMaxStepsPerBar);
  Check(song.tempo >= 30 && song.tempo <= 300);
  music::VoiceSamples samples;
  samples.fill(&TinySet());
  music::Renderer renderer(song, samples, static_cast<uint32_t>(size), 8000);
  renderer.SetMood(static_cast<float>(size % 11) / 10.0f);
  std::vector<music::Onset> onsets;
  renderer.Record(&onsets);
  // Three bars, or about five seconds of a slow one.
  long long frames = renderer.StepFrame(3LL * song.StepsPerBar());
  if (frames > 40000) frames = 40000;
  std::vector<float> block(2 * 160);
  for (long long done = 0; done < frames; done += 160) {
    renderer.Render(block.data(), 160);
    for (float x : block) Check(std::isfinite(x) && std::fabs(x) < 1.0f);
  }
  for (const music::Onset& o : onsets) {
    Check(o.bar >= 0 && o.bar < static_cast<int>(song.chords.size()));
    if (o.piece < 0) Check(o.midi >= 0 && o.midi < 128);
  }
  return 0;
}
