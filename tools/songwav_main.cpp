// songwav SONG OUTPUT.wav [seconds] [seed] [mood]
// Renders a music description to a 16-bit stereo WAV at 48 kHz, with the
// sample sets the game would use (SONG's folder's music/, then the build's
// Files/Common/music/), so an author hears a change without starting the
// game. Exits 1 with "file:line: reason" on a bad description.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/music_renderer.h"
#include "audio/music_samples.h"
#include "audio/music_song.h"
#include "tools/synth.h"

#ifndef POGWIN_COMMON_FILES
#define POGWIN_COMMON_FILES ""
#endif

int main(int argc, char** argv) {
  if (argc < 3 || argc > 6) {
    std::fprintf(stderr, "usage: songwav SONG OUTPUT.wav [seconds=60] [seed=0] [mood=0..1]\n");
    return 2;
  }
  const std::string source = argv[1], output = argv[2];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 60.0;
  const unsigned long seed = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 0;
  const float mood = argc > 5 ? static_cast<float>(std::atof(argv[5])) : 0.0f;
  if (!(seconds > 0 && seconds <= 3600)) {
    std::fprintf(stderr, "seconds: 0 to 3600\n");
    return 2;
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", source.c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  music::Song song;
  std::string error;
  if (!music::ParseSong(text.str(), source, song, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::size_t slash = source.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "./" : source.substr(0, slash + 1);
  music::VoiceSamples samples{};
  if (!LoadMusicSamples(song, {folder, POGWIN_COMMON_FILES}, samples, error)) {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  constexpr int kRate = 48000;
  music::Renderer renderer(song, samples, static_cast<uint32_t>(seed), kRate);
  renderer.SetMood(mood);
  std::vector<float> stereo(static_cast<std::size_t>(seconds * kRate) * 2);
  // In 20 ms blocks, as the game makes it.
  for (std::size_t done = 0; done < stereo.size() / 2;) {
    const int n = static_cast<int>(std::min<std::size_t>(kRate / 50, stereo.size() / 2 - done));
    renderer.Render(stereo.data() + 2 * done, n);
    done += static_cast<std::size_t>(n);
  }
  if (!tools::WriteWav16(output, stereo, 2, kRate)) {
    std::fprintf(stderr, "%s: cannot write\n", output.c_str());
    return 1;
  }
  return 0;
}
