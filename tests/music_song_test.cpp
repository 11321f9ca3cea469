// The music description reader: what a whole description holds, every
// shipped song, and a table of the mistakes it refuses with file:line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/music_song.h"

namespace {

namespace fs = std::filesystem;

// Song-level words come first, and each indented line under a voice belongs to that voice. The '|'
// marks in a chords line or around a fill lane add nothing: the test expects five chords and one
// six-step lane.
const char* kSong = R"(# a comment line
title  A Small Tune  # the title runs to the comment
tempo 96.5
meter 3/4
steps 2
key Bb dorian
seed 42
chords Gm7 | Cmaj7 F#dim  # sharps are no comment
chords Esus4 A7
phrase 2
loop 2
gain 0.5

voice drum kit
  volume 0.4
  pan -0.5
  vary 0.1
  pattern 3 mood=0.2-0.8 k.h.s.  K.....
  pattern h.h.h.
  fill    | tt^.Cc |
voice lead lead
  octave 6
  fills 0.5
  pattern 12?~x.
)";

TEST(MusicSong, AWholeDescriptionIsReadIntoItsFields) {
  music::Song song;
  std::string error;
  // ParseSong takes the text and a name for its messages. It fills the song and returns false with
  // the reason in error.
  ASSERT_TRUE(music::ParseSong(kSong, "small.song", song, error)) << error;
  EXPECT_EQ(song.title, "A Small Tune");
  EXPECT_DOUBLE_EQ(song.tempo, 96.5);
  EXPECT_EQ(song.beatsPerBar, 3);
  EXPECT_EQ(song.beatUnit, 4);
  // Three beats a bar times two steps a beat gives six steps, which is the length of every lane in
  // kSong.
  EXPECT_EQ(song.StepsPerBar(), 6);
  // Tonics count semitones up from C, so Bb is 10 and G (below) is 7.
  EXPECT_EQ(song.tonic, 10);
  EXPECT_EQ(song.scale, (std::array<int, 7>{0, 2, 3, 5, 7, 9, 10}));
  EXPECT_EQ(song.seed, 42u);
  // Two chords lines add up to five chords in order: Gm7, Cmaj7, F#dim, Esus4, A7. The '#' in
  // F#dim is part of the name, not a comment.
  ASSERT_EQ(song.chords.size(), 5u);
  EXPECT_EQ(song.chords[0].root, 7);
  // Chord tones are semitones above the root: minor third 3, fifth 7, minor seventh 10.
  EXPECT_EQ(song.chords[0].tones, (std::vector<int>{0, 3, 7, 10}));
  EXPECT_EQ(song.chords[1].tones, (std::vector<int>{0, 4, 7, 11}));
  EXPECT_EQ(song.chords[2].root, 6);
  EXPECT_EQ(song.chords[2].tones, (std::vector<int>{0, 3, 6}));
  // A sus4 chord puts the fourth (5) in place of the third.
  EXPECT_EQ(song.chords[3].tones, (std::vector<int>{0, 5, 7}));
  EXPECT_EQ(song.chords[4].tones, (std::vector<int>{0, 4, 7, 10}));
  EXPECT_EQ(song.phrase, 2);
  // The description counts bars from 1 and the field counts from 0, so "loop 2" is stored as 1.
  EXPECT_EQ(song.loopBar, 1);
  EXPECT_FLOAT_EQ(song.gain, 0.5f);

  // Voices sit at fixed slots: the drum voice is in 0 and the lead in 2. Slot 1 is not declared in
  // kSong, so it stays not present.
  const music::Voice& drum = song.voices[0];
  ASSERT_TRUE(drum.present);
  EXPECT_EQ(drum.set, "kit");
  EXPECT_FLOAT_EQ(drum.volume, 0.4f);
  EXPECT_FLOAT_EQ(drum.pan, -0.5f);
  EXPECT_FLOAT_EQ(drum.vary, 0.1f);
  ASSERT_EQ(drum.patterns.size(), 2u);
  // The leading 3 is this pattern's weight. Later plain words on the same line become more lanes
  // of the same pattern.
  EXPECT_EQ(drum.patterns[0].weight, 3);
  EXPECT_FLOAT_EQ(drum.patterns[0].moodLow, 0.2f);
  EXPECT_FLOAT_EQ(drum.patterns[0].moodHigh, 0.8f);
  EXPECT_EQ(drum.patterns[0].lanes, (std::vector<std::string>{"k.h.s.", "K....."}));
  // A pattern line with no leading number gets weight 1.
  EXPECT_EQ(drum.patterns[1].weight, 1);
  ASSERT_EQ(drum.fillPatterns.size(), 1u);
  EXPECT_EQ(drum.fillPatterns[0].lanes, (std::vector<std::string>{"tt^.Cc"}));

  EXPECT_FALSE(song.voices[1].present);
  const music::Voice& lead = song.voices[2];
  ASSERT_TRUE(lead.present);
  EXPECT_EQ(lead.octave, 6);
  EXPECT_FLOAT_EQ(lead.fills, 0.5f);
  // "12?~x." is all steps: a leading number is a weight only when more follows.
  ASSERT_EQ(lead.patterns.size(), 1u);
  EXPECT_EQ(lead.patterns[0].lanes, (std::vector<std::string>{"12?~x."}));
}

// Every .song file under the source tree's assets folder must parse. It is read in binary so the
// parser sees the bytes unchanged.
TEST(MusicSong, EveryShippedSongReads) {
  int songs = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(POGWIN_SOURCE_DIR) / "assets")) {
    if (entry.path().extension() != ".song") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    music::Song song;
    std::string error;
    EXPECT_TRUE(music::ParseSong(text.str(), entry.path().filename().string(), song, error)) << error;
    ++songs;
  }
  // Requiring at least two songs stops an empty or moved assets folder from passing with no checks
  // run.
  EXPECT_GE(songs, 2);
}

struct Refusal {
  const char* text;
  const char* error;   // the whole message: name, line, reason
};

TEST(MusicSong, MistakesAreRefusedWithTheirLine) {
  const std::string voice = "\nvoice bass bass\npattern 1...\n";
  const Refusal cases[] = {
      {"chords C\nsteps 1\nvoice bass bass\n", "t.song:0: voice bass has no pattern"},
      {"steps 1\nvoice bass bass\npattern 1...\n", "t.song:0: no chords"},
      {"chords C\n", "t.song:0: no voice"},
      {"chords C\nloop 2\nsteps 1\nvoice bass bass\npattern 1...\n", "t.song:0: loop bar is past the last chord"},
      {"chords C\nvoice bass bass\npattern 1...\n", "t.song:0: voice bass: a pattern has 4 steps, a bar 16"},
      {"tempo 29\n", "t.song:1: tempo is 30 to 300 beats a minute"},
      {"tempo 120bpm\n", "t.song:1: tempo is 30 to 300 beats a minute"},
      {"tempo nan\n", "t.song:1: tempo is 30 to 300 beats a minute"},
      {"tempo 1e400\n", "t.song:1: tempo is 30 to 300 beats a minute"},
      {"tempo\n", "t.song:1: 'tempo' takes one value"},
      {"meter 4\n", "t.song:1: meter is BEATS/UNIT: 1-12 beats of a 1, 2, 4, 8 or 16 note"},
      {"meter 4/3\n", "t.song:1: meter is BEATS/UNIT: 1-12 beats of a 1, 2, 4, 8 or 16 note"},
      {"meter 13/4\n", "t.song:1: meter is BEATS/UNIT: 1-12 beats of a 1, 2, 4, 8 or 16 note"},
      {"steps 9\n", "t.song:1: steps is 1 to 8 a beat"},
      {"key H major\n", "t.song:1: unknown tonic 'H'"},
      {"key C blues\n", "t.song:1: unknown mode 'blues'"},
      {"seed -1\n", "t.song:1: seed is a whole number"},
      {"\nchords C Xm\n", "t.song:2: unknown chord 'Xm'"},
      {"chords Cmajor\n", "t.song:1: unknown chord 'Cmajor'"},
      {"loop 0\n", "t.song:1: loop is a bar from 1"},
      {"gain 2\n", "t.song:1: gain is 0 to 1"},
      {"tempi 100\n", "t.song:1: unknown word 'tempi'"},
      {"pattern 1...\n", "t.song:1: 'pattern' belongs to a voice"},
      {"voice bass\n", "t.song:1: voice is a kind and a sample set"},
      {"voice tuba brass\n", "t.song:1: unknown voice kind 'tuba'"},
      {"voice bass Bass\n", "t.song:1: a sample set's name is lower-case letters, digits and _"},
      {"voice bass ../x\n", "t.song:1: a sample set's name is lower-case letters, digits and _"},
      {"voice bass a\nvoice bass b\n", "t.song:2: a second bass voice"},
      {"voice bass a\ntempo 100\n", "t.song:2: 'tempo' belongs before the first voice"},
      {"voice bass a\npattern 1k..\n", "t.song:2: 'k' is no step of a bass voice"},
      {"voice drum a\npattern k1..\n", "t.song:2: '1' is no step of a drum voice"},
      {"voice drum a\npattern 3 mood=0-1\n", "t.song:2: pattern has no steps"},
      {"voice drum a\npattern 3\n", "t.song:2: '3' is no step of a drum voice"},
      {"voice drum a\nfill mood=0.5 k...\n", "t.song:2: mood is LOW-HIGH, each 0 to 1"},
      {"voice drum a\nfill mood=0.8-0.2 k...\n", "t.song:2: mood is LOW-HIGH, each 0 to 1"},
      {"voice drum a\npattern k k k k k k k k k\n", "t.song:2: more than 8 lanes"},
      {"voice lead a\nvolume 1.5\n", "t.song:2: volume is 0 to 1"},
      {"voice lead a\noctave 8\n", "t.song:2: octave is 1 to 7"},
      {"title x\n\0\n", "t.song:2: a NUL byte"},
  };
  for (const Refusal& c : cases) {
    // Text with a NUL inside needs its length counted past it.
    std::string text = c.text;
    // Built from a C string, this case would stop at the NUL and keep only "title x\n", which is 8
    // bytes. The counted constructor keeps all 10 bytes, NUL included.
    if (std::string(c.error).find("NUL") != std::string::npos) text = std::string("title x\n\0\n", 10);
    music::Song song;
    std::string error;
    EXPECT_FALSE(music::ParseSong(text, "t.song", song, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Each size is one past its bound: 257 chords for 256 bars, 97 steps for 96, and 33 patterns for
// 32.
TEST(MusicSong, SizesPastTheBoundsAreRefused) {
  std::string many = "chords";
  for (int i = 0; i < 257; ++i) many += " C";
  std::string longLane = "voice drum a\npattern " + std::string(97, 'k') + "\n";
  std::string patterns = "voice drum a\n";
  for (int i = 0; i < 33; ++i) patterns += "pattern k\n";
  const std::string huge = "# " + std::string(music::kMaxSongBytes, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {many, "t.song:1: more than 256 bars"},
      {longLane, "t.song:2: a lane longer than 96 steps"},
      {patterns, "t.song:34: more than 32 patterns"},
      {huge, "t.song:0: longer than 64 KB"},
  };
  for (const auto& [text, expected] : cases) {
    music::Song song;
    std::string error;
    EXPECT_FALSE(music::ParseSong(text, "t.song", song, error));
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
