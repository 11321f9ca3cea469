// Not a test by itself: plays the starter's night song through the real
// audio output (SDL's "disk" driver into /dev/null, which takes the mix at
// the pace a sound card would) for a number of seconds, its mood rising from
// calm to full once a minute, and reports how the music stream kept up, for
// bench/music_under_load.sh. The fill is the player's own work (the song's
// renderer, a 20 ms block at a time, on the audio thread); each fill's time
// is noted, so a late audio thread shows as a gap between two fills.
//   music_load_driver FILES_FOLDER SECONDS [--late-fills-reported]
// Prints the figures; exit 1 when the stream ran dry or a fill came later
// than the output's own buffering allows. With --late-fills-reported, late
// fills are counted but only the stream running dry fails: a test run beside
// other tests cannot promise the audio thread its wake-ups.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/music_renderer.h"
#include "audio/music_samples.h"
#include "audio/music_song.h"
#include "platform/platform.h"
#include "platform/testing/testing.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Listener {
  music::Renderer* renderer = nullptr;
  std::vector<double> gapsMs;   // between one fill and the next, in the audio thread
  Clock::time_point last{};
  long long frames = 0;
};

void Fill(void* user, float* stereo, int frames, int) {
  Listener& l = *static_cast<Listener*>(user);
  const Clock::time_point now = Clock::now();
  if (l.last != Clock::time_point{} && l.gapsMs.size() < l.gapsMs.capacity())
    l.gapsMs.push_back(std::chrono::duration<double, std::milli>(now - l.last).count());
  l.last = now;
  l.renderer->Render(stereo, frames);
  l.frames += frames;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  const std::size_t at = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
  return v[at];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: music_load_driver FILES_FOLDER SECONDS\n");
    return 2;
  }
  const std::string files = std::string(argv[1]) + "/";
  const double seconds = std::atof(argv[2]);
  const bool lateFillsFail = !(argc > 3 && std::string(argv[3]) == "--late-fills-reported");
  std::ifstream in(files + "265/night.song", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  music::Song song;
  music::VoiceSamples samples{};
  std::string error;
  if (!in || !music::ParseSong(text.str(), "night.song", song, error) ||
      !LoadMusicSamples(song, {files + "Common/"}, samples, error)) {
    std::printf("FAIL: cannot load the night song: %s\n", error.c_str());
    return 1;
  }

  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  plat::TestMode mode;
  mode.enabled = true;
  mode.audioDriver = "disk";
  if (!plat::Init(&mode)) return 1;
  const int rate = plat::MusicStreamRate();
  if (rate == 0) {
    std::printf("FAIL: no audio output\n");
    return 1;
  }
  music::Renderer renderer(song, samples, 265, rate);
  Listener listener;
  listener.renderer = &renderer;
  listener.gapsMs.reserve(static_cast<std::size_t>(seconds * 100) + 1000);
  const int underrunsBefore = plat::MusicStreamUnderruns();
  if (!plat::StartMusicStream(Fill, &listener)) {
    std::printf("FAIL: the music stream did not start\n");
    return 1;
  }
  // The game's side: a frame every 16 ms moves the mood, as the starter's
  // night does.
  const Clock::time_point start = Clock::now();
  for (;;) {
    const double along = std::chrono::duration<double>(Clock::now() - start).count();
    if (along >= seconds) break;
    renderer.SetMood(static_cast<float>(along / 60 - static_cast<int>(along / 60)));
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  plat::StopMusicStream();
  const int underruns = plat::MusicStreamUnderruns() - underrunsBefore;
  plat::Shutdown();

  // The output pulls 1024 frames a callback and a sound card holds two such
  // periods: a fill later than that after the one before would have left it
  // playing nothing.
  const double periodMs = 1024.0 * 1000 / rate;
  const double lateMs = 2 * periodMs;
  const long late = std::count_if(listener.gapsMs.begin(), listener.gapsMs.end(), [&](double g) { return g > lateMs; });
  const double longest = listener.gapsMs.empty() ? 0 : *std::max_element(listener.gapsMs.begin(), listener.gapsMs.end());
  // The disk driver sleeps a period after each callback, so it takes the mix
  // a little slower than a sound card's clock would: the music made falls
  // short of the time taken by that, not by a fault of the stream.
  std::printf("%.1f s played at %d Hz: %lld frames made in %zu fills (%.1f s of music), %d stream underruns\n",
              elapsed, rate, listener.frames, listener.gapsMs.size() + 1, double(listener.frames) / rate, underruns);
  std::printf("gaps between fills: median %.1f ms, p99.9 %.1f ms, longest %.1f ms; %ld longer than %.1f ms"
              " (two periods of the output)\n",
              Percentile(listener.gapsMs, 0.5), Percentile(listener.gapsMs, 0.999), longest, late, lateMs);
  int failed = 0;
  if (underruns != 0) failed = std::printf("FAIL: the music stream ran dry %d times\n", underruns) > 0;
  if (late != 0 && lateFillsFail) failed = std::printf("FAIL: %ld fills came too late for the output\n", late) > 0;
  return failed;
}
