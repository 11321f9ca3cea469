// Songs rendered headless with the shipped sample sets, checked for what a
// listener would notice: the same seed plays the same, another seed another
// tune; notes start on the beat at the written tempo; bass and lead stay in
// the key or the chord; nothing clips; the loop point does not jump; the
// volume, fades, mood, fills and variations do what the format says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "audio/music_renderer.h"
#include "audio/music_samples.h"
#include "audio/music_song.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr int kBlock = kRate / 50;   // 20 ms, as the stream asks

std::vector<std::string> SampleFolders() { return {std::string(POGWIN_RUNTIME_DIR) + "/Files/Common/"}; }

std::string ShippedSong(const std::string& name) {
  std::ifstream in(fs::path(POGWIN_SOURCE_DIR) / "assets" / "265" / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Rendered {
  std::vector<float> stereo;
  std::vector<music::Onset> onsets;
};

// A song read, its sets loaded and a renderer made; Render goes in blocks.
class Player {
 public:
  Player(const std::string& text, uint32_t seed, float mood = 0) {
    std::string error;
    ok = music::ParseSong(text, "test.song", song, error) &&
         LoadMusicSamples(song, SampleFolders(), samples, error);
    EXPECT_TRUE(ok) << error;
    renderer = std::make_unique<music::Renderer>(song, samples, seed, kRate);
    renderer->Record(&onsets);
    renderer->SetMood(mood);
  }
  std::vector<float> Render(double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * 2);
    for (std::size_t done = 0; done < out.size() / 2;) {
      const int n = static_cast<int>(std::min<std::size_t>(kBlock, out.size() / 2 - done));
      renderer->Render(out.data() + 2 * done, n);
      done += static_cast<std::size_t>(n);
    }
    return out;
  }
  bool ok = false;
  music::Song song;
  music::VoiceSamples samples{};
  std::unique_ptr<music::Renderer> renderer;
  std::vector<music::Onset> onsets;
};

float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  float peak = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

// The largest change from one frame to the next on either side.
float LargestStep(const std::vector<float>& s, std::size_t fromFrame, std::size_t toFrame) {
  float step = 0;
  for (std::size_t f = std::max<std::size_t>(fromFrame, 1); f < std::min(toFrame, s.size() / 2); ++f)
    for (int c = 0; c < 2; ++c) step = std::max(step, std::fabs(s[2 * f + c] - s[2 * (f - 1) + c]));
  return step;
}

const char* kSongs[] = {"title.song", "night.song"};

TEST(MusicRender, TheSameSeedPlaysTheSameAndAnotherSeedAnotherTune) {
  for (const char* name : kSongs) {
    const std::string text = ShippedSong(name);
    Player a(text, 7, 0.7f), b(text, 7, 0.7f), c(text, 8, 0.7f);
    const auto first = a.Render(20), again = b.Render(20), other = c.Render(20);
    EXPECT_EQ(first, again) << name;
    EXPECT_NE(first, other) << name;
    // Another tune, not the same notes a little louder: the notes differ.
    std::set<std::pair<long long, int>> notesA, notesC;
    for (const auto& o : a.onsets) notesA.insert({o.frame, o.midi * 8 + o.piece});
    for (const auto& o : c.onsets) notesC.insert({o.frame, o.midi * 8 + o.piece});
    EXPECT_NE(notesA, notesC) << name;
    EXPECT_GT(Peak(first), 0.05f) << name << " is silent";
  }
}

// Onsets found in the drums' sound itself: frames where the energy of a
// 2 ms window jumps well above the windows before.
std::vector<long long> HeardOnsets(const std::vector<float>& s) {
  constexpr int kWindow = kRate / 500;
  std::vector<double> energy;
  for (std::size_t f = 0; f + kWindow <= s.size() / 2; f += kWindow) {
    double e = 0;
    for (std::size_t i = f; i < f + kWindow; ++i) e += s[2 * i] * s[2 * i];
    energy.push_back(e);
  }
  std::vector<long long> onsets;
  // Against the loudest of the 8 ms before, so the dips of a low note's own
  // waves are not taken for attacks.
  for (std::size_t w = 4; w < energy.size(); ++w) {
    const double before = std::max({energy[w - 1], energy[w - 2], energy[w - 3], energy[w - 4]});
    if (energy[w] > 8 * before + 1e-3 && (onsets.empty() || static_cast<long long>(w) * kWindow - onsets.back() > 4 * kWindow))
      onsets.push_back(static_cast<long long>(w) * kWindow);
  }
  return onsets;
}

TEST(MusicRender, NotesStartOnTheBeatAtTheWrittenTempo) {
  for (const char* name : kSongs) {
    Player player(ShippedSong(name), 3, 0.8f);
    for (int voice = 1; voice < music::kVoiceKinds; ++voice) player.renderer->Mute(voice);
    const auto sound = player.Render(30);
    const double stepFrames = kRate * 60.0 / (player.song.tempo * player.song.stepsPerBeat);
    // Every note the player started lies on a step of the grid.
    ASSERT_FALSE(player.onsets.empty());
    for (const auto& o : player.onsets) {
      const double steps = static_cast<double>(o.frame) / stepFrames;
      EXPECT_LT(std::fabs(steps - std::round(steps)) * stepFrames, 1.0) << name << " frame " << o.frame;
    }
    // And what is heard: each attack within one window of a step, and the
    // tempo fitted through them within 0.5% of the written one.
    const auto heard = HeardOnsets(sound);
    ASSERT_GT(heard.size(), 20u) << name;
    double sumXY = 0, sumXX = 0;
    for (long long frame : heard) {
      const double step = std::round(static_cast<double>(frame) / stepFrames);
      EXPECT_LT(std::fabs(static_cast<double>(frame) - step * stepFrames), kRate / 500.0 + 1) << name << " at " << frame;
      sumXY += step * static_cast<double>(frame);
      sumXX += step * step;
    }
    const double fittedStep = sumXY / sumXX;
    const double tempo = kRate * 60.0 / (fittedStep * player.song.stepsPerBeat);
    EXPECT_NEAR(tempo, player.song.tempo, player.song.tempo * 0.005) << name;
  }
}

TEST(MusicRender, BassAndLeadNotesAreInTheKeyOrTheChord) {
  for (const char* name : kSongs) {
    for (uint32_t seed = 0; seed < 6; ++seed) {
      for (float mood : {0.0f, 0.5f, 1.0f}) {
        Player player(ShippedSong(name), seed, mood);
        player.Render(40);
        int checked = 0;
        for (const auto& o : player.onsets) {
          if (o.voice != static_cast<int>(music::VoiceKind::Bass) && o.voice != static_cast<int>(music::VoiceKind::Lead))
            continue;
          const music::Chord& chord = player.song.chords[static_cast<std::size_t>(o.bar)];
          bool inChord = false;
          for (int tone : chord.tones) inChord |= (o.midi - chord.root - tone) % 12 == 0;
          EXPECT_TRUE(player.song.InKey(o.midi) || inChord)
              << name << " seed " << seed << " note " << o.midi << " in bar " << o.bar;
          ++checked;
        }
        EXPECT_GT(checked, 10);
      }
    }
  }
}

TEST(MusicRender, NothingClipsAtFullVolume) {
  for (const char* name : kSongs) {
    for (float mood : {0.0f, 1.0f}) {
      Player player(ShippedSong(name), 11, mood);
      player.renderer->SetVolume(1.0f);
      const auto sound = player.Render(60);
      EXPECT_LT(Peak(sound), 1.0f) << name;
      // The ceiling above 0.9 is a guard, not the sound: it bends almost nothing.
      const auto bent = std::count_if(sound.begin(), sound.end(), [](float x) { return std::fabs(x) > 0.9f; });
      EXPECT_LT(static_cast<double>(bent), sound.size() * 0.001) << name << " mood " << mood;
    }
  }
}

// A smooth bass note that rings through the loop point with nothing new
// starting there, so a note cut short (by the loop, or a volume change made
// at once) would be the largest step of all.
const char* kRingingSong = R"(
tempo 120
chords C G
voice bass bass
  volume 1
  pattern .............1..
)";

TEST(MusicRender, TheLoopPointJumpsNoMoreThanTheMusicItself) {
  for (const std::string name : {"title.song", "night.song", "ringing"}) {
    Player player(name == "ringing" ? kRingingSong : ShippedSong(name), 5, 1.0f);
    const long long loop = player.renderer->LoopFrame();
    const auto sound = player.Render(static_cast<double>(loop) / kRate + 2);
    const float ownLargest = LargestStep(sound, 0, static_cast<std::size_t>(loop) - kBlock);
    const float atLoop = LargestStep(sound, static_cast<std::size_t>(loop) - kBlock, static_cast<std::size_t>(loop) + kBlock);
    EXPECT_GT(ownLargest, 0.0f);
    EXPECT_LE(atLoop, ownLargest) << name;
    // Play goes on at the loop bar.
    const auto after = std::find_if(player.onsets.begin(), player.onsets.end(),
                                    [&](const music::Onset& o) { return o.frame >= loop; });
    ASSERT_NE(after, player.onsets.end());
    EXPECT_EQ(after->bar, player.song.loopBar) << name;
  }
}

TEST(MusicRender, TheVolumeMovesWithinABlockWithoutAJump) {
  Player player(kRingingSong, 1);
  auto before = player.Render(1.7);   // the note began at 1.625 s
  const float own = LargestStep(before, 0, before.size() / 2);
  player.renderer->SetVolume(0.0f);
  std::vector<float> block(2 * kBlock);
  player.renderer->Render(block.data(), kBlock);
  EXPECT_EQ(block[2 * kBlock - 1], 0.0f);
  std::vector<float> joined(before.end() - 2 * kBlock, before.end());
  joined.insert(joined.end(), block.begin(), block.end());
  EXPECT_LE(LargestStep(joined, 0, joined.size() / 2), own);
  player.renderer->Render(block.data(), kBlock);
  EXPECT_EQ(Peak(block), 0.0f);
}

TEST(MusicRender, AFadeOutEndsInSilenceAndFinishes) {
  Player player(ShippedSong("title.song"), 1);
  player.renderer->FadeIn(300);
  auto start = player.Render(0.3);
  EXPECT_LT(Peak(start, 0, 2 * 480), 0.02f);   // the first 10 ms near silent
  player.Render(2);
  player.renderer->FadeOut(200);
  const auto fading = player.Render(0.25);
  EXPECT_TRUE(player.renderer->Finished());
  EXPECT_EQ(Peak(fading, 2 * 10000), 0.0f);   // silent from 0.21 s on
  EXPECT_EQ(Peak(player.Render(1)), 0.0f);
}

const char* kFillSong = R"(
tempo 120
chords C F G C | C F G C
phrase 4
voice drum kit
  pattern k...k...k...k...
  fill    t...t...t...t...
voice lead lead
  vary 0.5
  pattern 1.3.5.8.1.3.5.8.
)";

TEST(MusicRender, FillsEndEachPhraseAndRepeatsVary) {
  Player player(kFillSong, 9);
  player.Render(60);   // 30 bars
  std::set<int> fillBars, drumBars;
  for (const auto& o : player.onsets) {
    if (o.voice != 0) continue;
    (o.piece == 5 ? fillBars : drumBars).insert(o.bar);
  }
  EXPECT_EQ(fillBars, (std::set<int>{3, 7}));
  EXPECT_EQ(drumBars, (std::set<int>{0, 1, 2, 4, 5, 6}));
  // The lead's notes of the first bar differ from one time round the song
  // to the next.
  const long long round = player.renderer->LoopFrame();
  std::vector<std::vector<int>> repeats(static_cast<std::size_t>(60 * kRate / round + 1));
  for (const auto& o : player.onsets)
    if (o.voice == static_cast<int>(music::VoiceKind::Lead) && o.bar == 0)
      repeats[static_cast<std::size_t>(o.frame / round)].push_back(o.midi);
  std::set<std::vector<int>> distinct(repeats.begin(), repeats.end());
  EXPECT_GT(distinct.size(), 1u);
}

TEST(MusicRender, TheMoodBringsVoicesInAsItRises) {
  const auto leadNotes = [](float mood) {
    Player player(ShippedSong("night.song"), 4, mood);
    player.Render(20);
    return std::count_if(player.onsets.begin(), player.onsets.end(),
                         [](const music::Onset& o) { return o.voice == static_cast<int>(music::VoiceKind::Lead); });
  };
  EXPECT_EQ(leadNotes(0.0f), 0);
  EXPECT_GT(leadNotes(1.0f), 20);
}

}  // namespace
