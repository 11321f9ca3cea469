/*
 * Keeps one run-wide cache of sample sets, keyed by voice kind and set name, and fills it as songs
 * ask for sets. LoadMusicSamples walks a song's present voices and loads each missing set through
 * LoadSample, which reads every file from the first folder that has it. It then hands out raw
 * pointers into the cache. ForgetMusicSamples empties the cache, which leaves those pointers
 * dangling. MusicSampleBytes sums the capacity of the frame buffers still held.
 */
#include "audio/music_samples.h"

#include <map>
#include <memory>

#include "platform/platform.h"

namespace {

// ---- whole run: the sets, by voice kind and name
std::map<std::string, std::unique_ptr<music::SampleSet>> SampleSets;

bool LoadSample(const std::vector<std::string>& folders, const std::string& file, music::Sample& sample) {
  for (const std::string& folder : folders) {
    const std::string path = folder + "music/" + file;
    if (plat::FileExists(path) && plat::ReadSoundSamples(path, sample.frames, sample.rate)) return true;
  }
  return false;
}

}  // namespace

bool LoadMusicSamples(const music::Song& song, const std::vector<std::string>& folders, music::VoiceSamples& samples,
                      std::string& error) {
  // Absent voices keep a null entry, so a caller can tell which kinds have samples.
  samples.fill(nullptr);
  for (int kind = 0; kind < music::kVoiceKinds; ++kind) {
    const music::Voice& voice = song.voices[static_cast<std::size_t>(kind)];
    if (!voice.present) continue;
    const bool drum = kind == static_cast<int>(music::VoiceKind::Drum);
    const std::string key = std::string(drum ? "drum:" : "note:") + voice.set;
    // operator[] inserts an empty pointer for a new key; the failure path erases it again so
    // MusicSampleBytes never dereferences a null set, and a later call retries the load.
    auto& set = SampleSets[key];
    if (!set) {
      auto loaded = std::make_unique<music::SampleSet>();
      bool any = false;
      if (drum) {
        // One drum piece found is enough; missing pieces keep a default Sample.
        for (int piece = 0; piece < music::kDrumPieces; ++piece)
          any |= LoadSample(folders, voice.set + "-" + music::kDrumPieceNames[piece] + ".wav",
                            loaded->drums[static_cast<std::size_t>(piece)]);
      } else {
        for (int octave = 0; octave <= 8; ++octave) {
          music::Sample sample;
          if (!LoadSample(folders, voice.set + "-c" + std::to_string(octave) + ".wav", sample)) continue;
          // The C of octave N is MIDI 12 × (N + 1), so octave 4 gives 60.
          sample.midi = 12 * (octave + 1);
          loaded->notes.push_back(std::move(sample));
          any = true;
        }
      }
      if (!any) {
        SampleSets.erase(key);
        error = "no samples for the sample set " + voice.set;
        return false;
      }
      set = std::move(loaded);
    }
    samples[static_cast<std::size_t>(kind)] = set.get();
  }
  return true;
}

void ForgetMusicSamples() { SampleSets.clear(); }

long long MusicSampleBytes() {
  long long bytes = 0;
  for (const auto& [name, set] : SampleSets) {
    for (const music::Sample& s : set->notes) bytes += static_cast<long long>(s.frames.capacity() * sizeof(float));
    for (const music::Sample& s : set->drums) bytes += static_cast<long long>(s.frames.capacity() * sizeof(float));
  }
  return bytes;
}
