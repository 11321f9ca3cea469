// The music player's cost and memory: the night song at full mood (all four
// voices) made in 20 ms blocks of 48 kHz stereo, as the stream asks for
// them; the time of each block against the 40 us budget (0.2% of a core),
// and the resident memory the sample sets and the player add.
// Run from the program's folder (Files/ beside it): music_bench [seconds]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/music_renderer.h"
#include "audio/music_samples.h"
#include "audio/music_song.h"

namespace {

// CPU time of this thread: unlike the wall clock it does not count the time
// other programs held the core, so it holds on a busy machine.
double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 600;
  std::ifstream in("Files/265/night.song", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  if (source.empty()) {
    std::ifstream fallback(std::string(POGWIN_SOURCE_DIR) + "/assets/265/night.song", std::ios::binary);
    std::ostringstream t;
    t << fallback.rdbuf();
    source = t.str();
  }
  const long before = ResidentKb();
  music::Song song;
  std::string error;
  music::VoiceSamples samples{};
  if (!music::ParseSong(source, "night.song", song, error) ||
      !LoadMusicSamples(song, {"Files/Common/"}, samples, error)) {
    std::printf("cannot load: %s\n", error.c_str());
    return 1;
  }
  constexpr int kRate = 48000, kBlock = kRate / 50;
  music::Renderer renderer(song, samples, 265, kRate);
  renderer.SetMood(1.0f);
  std::vector<float> block(2 * kBlock);
  const long blocks = static_cast<long>(seconds * 50);
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(blocks));
  float sink = 0;
  const double cpuStart = ThreadCpuUs();
  for (long b = 0; b < blocks; ++b) {
    const auto start = std::chrono::steady_clock::now();
    renderer.Render(block.data(), kBlock);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    sink += block[0];
  }
  const double cpuPerBlock = (ThreadCpuUs() - cpuStart) / static_cast<double>(blocks);
  const long after = ResidentKb();
  std::vector<double> sorted = us;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (double t : us) total += t;
  const double mean = total / static_cast<double>(us.size());
  std::printf("music: %ld blocks of 20 ms (%.0f s of 48 kHz stereo, 4 voices)\n", blocks, seconds);
  std::printf("  per block: mean %.1f us, median %.1f us, p99 %.1f us, max %.1f us (budget 40 us)\n", mean,
              sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back());
  std::printf("  CPU time per block: %.1f us; share of one core: %.3f%% (budget 0.2%%); CPU / budget = %.2f\n",
              cpuPerBlock, cpuPerBlock / 20000.0 * 100, cpuPerBlock / 40.0);
  std::printf("  sample sets: %.2f MB of samples; resident before %ld kB, after %ld kB: +%.2f MB (budget 8 MB)\n",
              static_cast<double>(MusicSampleBytes()) / 1048576.0, before, after,
              static_cast<double>(after - before) / 1024.0);
  return sink == 12345.0f ? 1 : 0;
}
