// Not a test by itself: reads a mix captured through SDL's "disk" audio
// driver (interleaved stereo float, as the platform opens its output) and
// checks one stretch of it, for the smoke tests that capture the shipped
// program's sound. Prints what it measured; exit 1 when a check fails.
//
//   mix_capture FILE RATE FROM TO CHECK...
//     FROM, TO   seconds of the capture (TO "end" for its end)
//     silent     nothing above -80 dBFS
//     sounds     a peak above -40 dBFS
//     tempo SONG the beat of the song description SONG: the strongest pulse
//                within 15% of it lies within 0.5% of it, and is clear
//     untimed SONG  no clear pulse at SONG's beat (effects alone)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/music_song.h"

namespace {

constexpr float kSilentPeak = 1e-4f;   // -80 dBFS
constexpr float kSoundPeak = 1e-2f;    // -40 dBFS
constexpr double kTempoTolerance = 0.005;
constexpr double kScanWidth = 0.15;
// The onsets' correlation with themselves a whole number of periods later
// that a pulse must reach. The starter's songs under its effects measured
// 0.22-0.37 (the calm night's sparse drums the least); its effects alone,
// 0.03-0.08.
constexpr double kPulseClarity = 0.11;

bool ReadCapture(const std::string& path, std::vector<float>& mono) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t frames = bytes.size() / (2 * sizeof(float));
  mono.resize(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    float lr[2];
    std::copy_n(bytes.data() + f * sizeof lr, sizeof lr, reinterpret_cast<char*>(lr));
    mono[f] = std::isfinite(lr[0]) && std::isfinite(lr[1]) ? 0.5f * (lr[0] + lr[1]) : 1e9f;
  }
  return true;
}

// Onset strength every hop: the rise of log energy, broadband and of the
// first difference (which brings hats and snares out from under the bass).
std::vector<double> Onsets(const std::vector<float>& x, int hop) {
  std::vector<double> onset;
  double lastWide = 0, lastHigh = 0;
  const double floor = 1e-7 * hop;
  for (std::size_t start = 1; start + hop <= x.size(); start += static_cast<std::size_t>(hop)) {
    double wide = 0, high = 0;
    for (std::size_t i = start; i < start + static_cast<std::size_t>(hop); ++i) {
      wide += double(x[i]) * x[i];
      const double d = double(x[i]) - x[i - 1];
      high += d * d;
    }
    const double w = std::log(wide + floor), h = std::log(high + floor);
    onset.push_back(start == 1 ? 0 : std::max(0.0, w - lastWide) + std::max(0.0, h - lastHigh));
    lastWide = w;
    lastHigh = h;
  }
  // Less the local mean (half a second), so a steady level scores nothing.
  std::vector<double> out(onset.size());
  const int half = 50;
  for (std::size_t i = 0; i < onset.size(); ++i) {
    const std::size_t a = i >= half ? i - half : 0, b = std::min(onset.size(), i + half + 1);
    double sum = 0;
    for (std::size_t j = a; j < b; ++j) sum += onset[j];
    out[i] = onset[i] - sum / double(b - a);
  }
  return out;
}

// How strongly the onsets repeat every `period` hops (fractional): the
// autocorrelation at every whole multiple of it that the stretch holds.
double CombScore(const std::vector<double>& autocorrelation, double period) {
  double sum = 0;
  int teeth = 0;
  for (double lag = period; lag + 1 < double(autocorrelation.size()); lag += period, ++teeth) {
    const std::size_t below = static_cast<std::size_t>(lag);
    const double t = lag - double(below);
    sum += (1 - t) * autocorrelation[below] + t * autocorrelation[below + 1];
  }
  return teeth > 0 ? sum / teeth : 0;
}

struct Pulse {
  double tempo = 0;     // beats a minute
  double clarity = 0;   // the onsets' correlation a whole number of periods on
};

// The strongest pulse within kScanWidth of `tempo`.
Pulse StrongestPulse(const std::vector<float>& x, int rate, double tempo) {
  const int hop = rate / 200;   // 5 ms
  const std::vector<double> onset = Onsets(x, hop);
  // Lags up to twelve seconds, or half the stretch.
  const std::size_t lags = std::min(onset.size() / 2, std::size_t(12 * 200));
  std::vector<double> autocorrelation(lags);
  for (std::size_t lag = 0; lag < lags; ++lag) {
    double sum = 0;
    for (std::size_t i = 0; i + lag < onset.size(); ++i) sum += onset[i] * onset[i + lag];
    autocorrelation[lag] = sum / double(onset.size() - lag);
  }
  const double beat = 60.0 / tempo * rate / hop;   // in hops
  double best = -1e300, bestPeriod = beat;
  for (double ratio = 1 - kScanWidth; ratio <= 1 + kScanWidth; ratio += 0.0002) {
    const double score = CombScore(autocorrelation, beat * ratio);
    if (score > best) {
      best = score;
      bestPeriod = beat * ratio;
    }
  }
  Pulse pulse;
  pulse.tempo = 60.0 / (bestPeriod * hop / rate);
  // As a correlation: 1 for onsets that repeat exactly, about 0 for ones at
  // random moments. Calm patterns (kicks and bass on every other beat) are
  // heard as clearly at two beats.
  const double clearest = std::max(best, CombScore(autocorrelation, 2 * bestPeriod));
  pulse.clarity = !autocorrelation.empty() && autocorrelation[0] > 0 ? clearest / autocorrelation[0] : 0;
  return pulse;
}

int Fail(const std::string& what) {
  std::printf("FAIL: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: mix_capture FILE RATE FROM TO CHECK... (silent | sounds | tempo SONG | untimed SONG)\n");
    return 2;
  }
  const int rate = std::atoi(argv[2]);
  std::vector<float> all;
  if (rate <= 0 || !ReadCapture(argv[1], all)) return Fail(std::string("cannot read ") + argv[1]);
  const double length = double(all.size()) / rate;
  const double from = std::atof(argv[3]);
  const double to = std::string(argv[4]) == "end" ? length : std::atof(argv[4]);
  if (from < 0 || to <= from || to > length + 1e-9) {
    std::printf("FAIL: the stretch %.2f-%.2f s is not inside the %.2f s captured\n", from, to, length);
    return 1;
  }
  const std::vector<float> x(all.begin() + static_cast<long>(from * rate), all.begin() + static_cast<long>(to * rate));
  float peak = 0;
  double energy = 0;
  for (float s : x) {
    peak = std::max(peak, std::fabs(s));
    energy += double(s) * s;
  }
  const double rms = std::sqrt(energy / double(std::max<std::size_t>(x.size(), 1)));
  std::printf("%.2f-%.2f s of %.2f s: peak %.1f dBFS, rms %.1f dBFS\n", from, to, length,
              20 * std::log10(std::max(peak, 1e-9f)), 20 * std::log10(std::max(rms, 1e-9)));

  int failed = 0;
  for (int a = 5; a < argc; ++a) {
    const std::string check = argv[a];
    if (check == "silent") {
      if (peak >= kSilentPeak) failed |= Fail("sound where there should be none");
    } else if (check == "sounds") {
      if (peak < kSoundPeak) failed |= Fail("silent where there should be sound");
    } else if ((check == "tempo" || check == "untimed") && a + 1 < argc) {
      const std::string path = argv[++a];
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      music::Song song;
      std::string error;
      if (!in || !music::ParseSong(text.str(), path, song, error)) return Fail("cannot read the song " + path + " " + error);
      const Pulse pulse = StrongestPulse(x, rate, song.tempo);
      std::printf("pulse %.2f beats a minute (the song's %.2f, %+.2f%%), pulse correlation %.2f\n", pulse.tempo,
                  song.tempo, 100 * (pulse.tempo / song.tempo - 1), pulse.clarity);
      const bool onTempo = std::fabs(pulse.tempo / song.tempo - 1) <= kTempoTolerance;
      const bool clear = pulse.clarity >= kPulseClarity;
      if (check == "tempo") {
        if (!onTempo) failed |= Fail("the pulse is not the song's tempo");
        if (!clear) failed |= Fail("no clear pulse");
      } else if (onTempo && clear) {
        failed |= Fail("the song's pulse is heard");
      }
    } else {
      return Fail("unknown check " + check);
    }
  }
  return failed;
}
