// The music player through the real platform: SDL's "disk" driver writes
// the whole mix (float stereo) to a file, so a test hears the music stream
// beside the effects' channels, its tempo, the Music slider moved while it
// plays, and a fade that leaves nothing playing.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "audio/music.h"
#include "audio/sfx.h"
#include "platform/testing/testing.h"
#include "settings/settings.h"
#include "tests/audio_fixtures.h"
#include "tests/harness.h"

namespace {

// A kick on every beat at 150 beats a minute (0.4 s), over a bass note a bar.
const char* kSong = R"(
tempo 150
chords C F
voice drum kit
  volume 1
  pattern K...K...K...K...
voice bass bass
  pattern 1...............
)";
constexpr double kBeatSeconds = 0.4;

std::vector<float> Samples(const std::string& raw) {
  std::vector<float> s(raw.size() / sizeof(float));
  std::memcpy(s.data(), raw.data(), s.size() * sizeof(float));
  return s;
}

float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

class MusicPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = harness::MakeProgramFolder();
    harness::WriteFile(folder + "Files/Common/t.song", kSong);
    output = folder + "output.raw";
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    mode.enabled = true;
    mode.programFolder = folder;
    mode.audioDriver = "disk";
    ASSERT_TRUE(plat::Init(&mode));
    MakeSettings();
    MakeSoundTables();
    underrunsBefore = plat::MusicStreamUnderruns();
  }
  void TearDown() override {
    EndMusic();
    plat::Shutdown();
  }
  // Real time: the disk driver takes the mix at the output's own pace.
  static void PlayFor(double seconds) {
    for (double t = 0; t < seconds; t += 0.01) {
      UpdateMusic();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::vector<float> Captured() {
    EndMusic();
    plat::Shutdown();   // closes the output file
    return Samples(harness::ReadFile(output));
  }
  std::string folder, output;
  plat::TestMode mode;
  int underrunsBefore = 0;
};

TEST_F(MusicPlayer, IsHeardAtItsTempoBesideTheEffects) {
  const int rate = plat::MusicStreamRate();
  ASSERT_GT(rate, 0);
  ASSERT_TRUE(StartMusic("t.song", 1, 0));
  EXPECT_EQ(MusicPlaying(), "t.song");
  PlayFor(3.0);
  EXPECT_EQ(plat::MusicStreamUnderruns(), underrunsBefore);
  const auto s = Captured();
  ASSERT_GT(s.size(), static_cast<std::size_t>(2 * rate));
  EXPECT_GT(Peak(s, 0, s.size()), 0.05f);
  // The kicks' attacks, from 2 ms windows of the left side: their spacing is
  // the beat within 0.5%.
  const int window = rate / 500;
  std::vector<double> energy;
  for (std::size_t f = 0; f + window <= s.size() / 2; f += window) {
    double e = 0;
    for (std::size_t i = f; i < f + window; ++i) e += s[2 * i] * s[2 * i];
    energy.push_back(e);
  }
  std::vector<double> attacks;
  for (std::size_t w = 4; w < energy.size(); ++w) {
    const double before = std::max({energy[w - 1], energy[w - 2], energy[w - 3], energy[w - 4]});
    if (energy[w] > 8 * before + 1e-3 && (attacks.empty() || static_cast<double>(w * window) - attacks.back() > 0.2 * rate))
      attacks.push_back(static_cast<double>(w * window));
  }
  ASSERT_GE(attacks.size(), 5u);
  // Each attack is a whole number of beats after the first (a missed one
  // only skips a number); the beat is the fit through them. An attack is
  // found to a window, and one that begins at a window's end shows in the
  // next, so two attacks may differ by two windows beside the beat.
  double sumXY = 0, sumXX = 0;
  for (double a : attacks) {
    const double beats = std::round((a - attacks.front()) / (kBeatSeconds * rate));
    EXPECT_NEAR(a - attacks.front(), beats * kBeatSeconds * rate, 2.0 * window + 1);
    sumXY += beats * (a - attacks.front());
    sumXX += beats * beats;
  }
  const double beat = sumXY / sumXX / rate;
  EXPECT_NEAR(beat, kBeatSeconds, kBeatSeconds * 0.005);
}

TEST_F(MusicPlayer, TheMusicSliderAtZeroSilencesTheMusicButNotTheEffects) {
  Settings.MusicVolume = 0;
  ASSERT_TRUE(StartMusic("t.song", 1, 0));
  PlayFor(0.6);
  const std::string tone = fixtures::WriteWav(folder, "tone.wav", 1, 16, fixtures::Tone(4410, 1, 0.8f));
  SfxSounds[2] = plat::LoadSound(tone);
  ASSERT_NE(SfxSounds[2], 0);
  PlaySfx(2, 1, 1, 0);
  PlayFor(0.6);
  const int rate = plat::MusicStreamRate();
  const auto s = Captured();
  // Only the effect (0.1 s) sounds: from its first sample to its
  // last no longer than it lasts, at its own level.
  std::size_t first = s.size(), last = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != 0) first = std::min(first, i), last = i;
  ASSERT_LT(first, s.size()) << "the effect was not heard";
  EXPECT_LE((last - first) / 2, static_cast<std::size_t>(rate / 10 + rate / 50));
  EXPECT_GT(Peak(s, first, last + 1), 0.1f);
}

TEST_F(MusicPlayer, TheSliderIsHeardWhileItMovesAndAStopFadesToNothing) {
  const std::size_t second = 2 * static_cast<std::size_t>(plat::MusicStreamRate());
  ASSERT_TRUE(StartMusic("t.song", 1, 0));
  PlayFor(1.0);
  Settings.MusicVolume = 0;
  PlayFor(0.6);
  Settings.MusicVolume = 100;
  PlayFor(1.0);
  StopMusic(200);
  EXPECT_EQ(MusicPlaying(), "");
  PlayFor(0.6);
  const auto s = Captured();
  ASSERT_GT(s.size(), 3 * second);
  // Loud, then a stretch of silence of at least 0.4 s, then loud again, then
  // silent to the end: the stream was let go after the fade.
  std::size_t longestSilence = 0, silenceEnd = 0, run = 0;
  for (std::size_t i = 0; i < s.size(); i += 2) {
    run = s[i] == 0 ? run + 2 : 0;
    if (i < s.size() - second / 2 && run > longestSilence) longestSilence = run, silenceEnd = i + 2;
  }
  EXPECT_GE(longestSilence, second * 4 / 10);
  EXPECT_GT(Peak(s, 0, second / 2 + second / 4), 0.05f);
  EXPECT_GT(Peak(s, silenceEnd, silenceEnd + second / 2), 0.05f) << "not heard again at 100";
  EXPECT_EQ(Peak(s, s.size() - second / 4, s.size()), 0.0f);
}

}  // namespace
