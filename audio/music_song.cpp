/*
 * Parses a line-based text description into a Song. ParseSong resets the song, splits the text
 * into lines, drops carriage returns, turns tabs into spaces and refuses NUL bytes, then feeds
 * each line to a Reader. Reader::Line sends each leading keyword to a song-wide setting, a voice
 * line, or a setting of the voice opened last. Song-wide settings must therefore come before the
 * first voice line. Reader::Finish checks the whole song once every line is in, and the first
 * failure stops the parse with a "name:line: reason" message.
 */
#include "audio/music_song.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace music {

namespace {

// A mode as written after the tonic on a key line, with its seven degrees in semitones above the
// tonic; the key line copies them into Song::scale.
struct Mode {
  const char* name;
  std::array<int, 7> steps;
};
constexpr Mode kModes[] = {
    {"major", {0, 2, 4, 5, 7, 9, 11}},      {"minor", {0, 2, 3, 5, 7, 8, 10}},
    {"dorian", {0, 2, 3, 5, 7, 9, 10}},     {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
    {"lydian", {0, 2, 4, 6, 7, 9, 11}},     {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
};

// A chord suffix and the semitones of its tones above the root, which ReadChord copies into
// Chord::tones.
struct Quality {
  const char* suffix;
  std::vector<int> tones;
};
// Longest suffixes first, so "m7" is not read as "m" with a stray "7".
const Quality kQualities[] = {
    {"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}}, {"dim", {0, 3, 6}},   {"sus2", {0, 2, 7}},
    {"sus4", {0, 5, 7}},     {"m", {0, 3, 7}},      {"7", {0, 4, 7, 10}}, {"", {0, 4, 7}},
};

// Numbers in full, or not at all: "12x" is not 12.
bool ReadInt(const std::string& word, long low, long high, int& out) {
  // An empty word would otherwise parse as 0, since strtol would stop at the terminator. Nine
  // digits at most keeps the value within int before the cast.
  if (word.empty() || word.size() > 9) return false;
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 10);
  // end stops at the first character strtol cannot use, so "12x" fails here; a leading sign is
  // still accepted.
  if (*end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

bool ReadNumber(const std::string& word, double low, double high, double& out) {
  if (word.empty() || word.size() > 16) return false;
  // The character filter keeps out words that strtod would also accept, such as "inf", "nan", hex
  // forms and exponents.
  for (char c : word)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+')) return false;
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // The range test is written negated so that a NaN would fail it too.
  if (*end != '\0' || !(value >= low && value <= high)) return false;
  out = value;
  return true;
}

bool ReadFloat(const std::string& word, float low, float high, float& out) {
  double value = 0;
  if (!ReadNumber(word, low, high, value)) return false;
  out = static_cast<float>(value);
  return true;
}

bool ReadChord(const std::string& word, Chord& chord) {
  if (word.empty()) return false;
  // The root is a letter, optionally followed by '#' or 'b'. For example, "Bb7" splits into root
  // "Bb" (10) and suffix "7", which gives tones {0, 4, 7, 10}.
  std::size_t rootLength = word.size() > 1 && (word[1] == '#' || word[1] == 'b') ? 2 : 1;
  const int root = NoteClass(word.substr(0, rootLength));
  if (root < 0) return false;
  const std::string suffix = word.substr(rootLength);
  for (const Quality& quality : kQualities) {
    if (suffix == quality.suffix) {
      chord.root = root;
      chord.tones = quality.tones;
      return true;
    }
  }
  return false;
}

bool ValidStep(VoiceKind kind, char c) {
  if (c == '.' || c == '^') return true;
  if (kind == VoiceKind::Drum) {
    for (int i = 0; i < kDrumPieces; ++i)
      if (c == kDrumLetters[i] || c == kDrumLetters[i] - 'a' + 'A') return true;
    return false;
  }
  return (c >= '1' && c <= '8') || c == '?' || c == '~' || c == 'x';
}

// Holds the parse state across lines: line_ for error messages and voice_, the index of the voice
// opened last (-1 before any). name_ is a reference, so the name string must outlive the Reader.
class Reader {
 public:
  Reader(const std::string& name, Song& song) : name_(name), song_(song) {}

  bool Line(int number, const std::string& raw) {
    line_ = number;
    // A comment begins with a word that starts with '#', so sharps (F#m) stay.
    std::string text = raw;
    // Only a space is checked before '#' because ParseSong has already turned tabs into spaces.
    // "F#m" keeps its sharp, while "Am # fade" is cut at " #".
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '#' && (at == 0 || text[at - 1] == ' ')) {
        text.resize(at);
        break;
      }
    }
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty()) return true;
    const std::string& key = words[0];
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (key == "title") {
      // The title is cut from the text rather than rebuilt from words, so inner spacing survives.
      // The first "title" found is the keyword, since it is the first word. A bare "title" line
      // gives an empty title.
      const std::size_t at = text.find("title") + 5;
      const std::size_t first = text.find_first_not_of(" \t", at);
      const std::size_t last = text.find_last_not_of(" \t");
      song_.title = first == std::string::npos ? "" : text.substr(first, last - first + 1);
      return true;
    }
    if (key == "voice") return VoiceLine(args);
    if (key == "volume" || key == "pan" || key == "octave" || key == "vary" || key == "fills" ||
        key == "pattern" || key == "fill")
      return VoiceSetting(key, args);
    // Any other keyword, including an unknown one, is refused once a voice is open.
    if (voice_ >= 0) return Fail("'" + key + "' belongs before the first voice");
    return SongSetting(key, args);
  }

  bool Finish() {
    // Errors raised here read "name:0:", since they belong to no single line.
    line_ = 0;
    if (song_.chords.empty()) return Fail("no chords");
    // The loop bar must land on an existing chord. With 4 chords, "loop 5" stores 4, which fails
    // here.
    if (song_.loopBar >= static_cast<int>(song_.chords.size())) return Fail("loop bar is past the last chord");
    bool any = false;
    for (int kind = 0; kind < kVoiceKinds; ++kind) {
      const Voice& voice = song_.voices[static_cast<std::size_t>(kind)];
      if (!voice.present) continue;
      any = true;
      if (voice.patterns.empty()) return Fail(std::string("voice ") + kVoiceKindWords[kind] + " has no pattern");
      // Lane lengths are checked only here, after all lines, so meter and steps may appear in
      // either order. For example, 4/4 with 4 steps a beat needs 16 characters in every lane of
      // every pattern and fill.
      for (const auto* list : {&voice.patterns, &voice.fillPatterns})
        for (const Pattern& pattern : *list)
          for (const std::string& lane : pattern.lanes)
            if (static_cast<int>(lane.size()) != song_.StepsPerBar())
              return Fail(std::string("voice ") + kVoiceKindWords[kind] + ": a pattern has " +
                          std::to_string(lane.size()) + " steps, a bar " + std::to_string(song_.StepsPerBar()));
    }
    if (!any) return Fail("no voice");
    return true;
  }

  std::string error;

 private:
  bool Fail(const std::string& reason) {
    error = name_ + ":" + std::to_string(line_) + ": " + reason;
    return false;
  }

  // Exactly one value; a missing one and extra ones are refused alike.
  bool One(const std::string& key, const std::vector<std::string>& args) {
    if (args.size() == 1) return true;
    return Fail("'" + key + "' takes one value");
  }

  bool SongSetting(const std::string& key, const std::vector<std::string>& args) {
    if (key == "tempo") {
      if (!One(key, args)) return false;
      if (!ReadNumber(args[0], 30, 300, song_.tempo)) return Fail("tempo is 30 to 300 beats a minute");
    } else if (key == "meter") {
      if (!One(key, args)) return false;
      const std::size_t slash = args[0].find('/');
      // beatUnit & (beatUnit - 1) is zero only for powers of two: 8 & 7 = 0 passes, while 6 & 5 =
      // 4 fails.
      if (slash == std::string::npos || !ReadInt(args[0].substr(0, slash), 1, 12, song_.beatsPerBar) ||
          !ReadInt(args[0].substr(slash + 1), 1, 16, song_.beatUnit) ||
          (song_.beatUnit & (song_.beatUnit - 1)) != 0)
        return Fail("meter is BEATS/UNIT: 1-12 beats of a 1, 2, 4, 8 or 16 note");
    } else if (key == "steps") {
      if (!One(key, args)) return false;
      if (!ReadInt(args[0], 1, 8, song_.stepsPerBeat)) return Fail("steps is 1 to 8 a beat");
    } else if (key == "key") {
      if (args.size() != 2) return Fail("key is a tonic and a mode");
      // The tonic is stored before the mode is checked; the song's state on failure is unspecified
      // anyway.
      song_.tonic = NoteClass(args[0]);
      if (song_.tonic < 0) return Fail("unknown tonic '" + args[0] + "'");
      const Mode* mode = nullptr;
      for (const Mode& m : kModes)
        if (args[1] == m.name) mode = &m;
      if (!mode) return Fail("unknown mode '" + args[1] + "'");
      song_.scale = mode->steps;
    } else if (key == "seed") {
      int seed = 0;
      if (!One(key, args)) return false;
      // The upper bound keeps the value within int before it becomes the unsigned seed.
      if (!ReadInt(args[0], 0, 999999999, seed)) return Fail("seed is a whole number");
      song_.seed = static_cast<uint32_t>(seed);
    } else if (key == "chords") {
      for (const std::string& word : args) {
        // "|" words only mark bars. Several chords lines append to one list, capped at kMaxBars
        // chords in all.
        if (word == "|") continue;
        Chord chord;
        if (!ReadChord(word, chord)) return Fail("unknown chord '" + word + "'");
        if (static_cast<int>(song_.chords.size()) >= kMaxBars) return Fail("more than 256 bars");
        song_.chords.push_back(chord);
      }
    } else if (key == "phrase") {
      if (!One(key, args)) return false;
      if (!ReadInt(args[0], 1, kMaxBars, song_.phrase)) return Fail("phrase is 1 to 256 bars");
    } else if (key == "loop") {
      int bar = 0;
      if (!One(key, args)) return false;
      if (!ReadInt(args[0], 1, kMaxBars, bar)) return Fail("loop is a bar from 1");
      // The loop bar is written counting from 1 and stored counting from 0, so "loop 3" becomes
      // loopBar 2.
      song_.loopBar = bar - 1;
    } else if (key == "gain") {
      if (!One(key, args)) return false;
      if (!ReadFloat(args[0], 0, 1, song_.gain)) return Fail("gain is 0 to 1");
    } else {
      return Fail("unknown word '" + key + "'");
    }
    return true;
  }

  bool VoiceLine(const std::vector<std::string>& args) {
    if (args.size() != 2) return Fail("voice is a kind and a sample set");
    int kind = -1;
    // The index follows kVoiceKindWords, whose order matches VoiceKind.
    for (int k = 0; k < kVoiceKinds; ++k)
      if (args[0] == kVoiceKindWords[k]) kind = k;
    if (kind < 0) return Fail("unknown voice kind '" + args[0] + "'");
    Voice& voice = song_.voices[static_cast<std::size_t>(kind)];
    if (voice.present) return Fail("a second " + args[0] + " voice");
    // The set name becomes part of the sample file names LoadMusicSamples builds, so it is limited
    // to lower-case letters, digits and '_'. An empty name passes this loop and fails on the next
    // line.
    for (char c : args[1])
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
        return Fail("a sample set's name is lower-case letters, digits and _");
    if (args[1].empty() || args[1].size() > 32) return Fail("a sample set's name is 1 to 32 letters");
    voice.present = true;
    voice.set = args[1];
    // Bass starts in octave 2 and lead in octave 5; other voices keep the Voice default of 3. A
    // later octave line overrides these.
    if (kind == static_cast<int>(VoiceKind::Bass)) voice.octave = 2;
    if (kind == static_cast<int>(VoiceKind::Lead)) voice.octave = 5;
    // Settings and patterns that follow apply to this voice until the next voice line.
    voice_ = kind;
    return true;
  }

  bool VoiceSetting(const std::string& key, const std::vector<std::string>& args) {
    if (voice_ < 0) return Fail("'" + key + "' belongs to a voice");
    Voice& voice = song_.voices[static_cast<std::size_t>(voice_)];
    if (key == "pattern" || key == "fill") return PatternLine(key, args, voice);
    // The keys are distinct, so at most one of the reads below runs.
    if (!One(key, args)) return false;
    if (key == "volume" && !ReadFloat(args[0], 0, 1, voice.volume)) return Fail("volume is 0 to 1");
    if (key == "pan" && !ReadFloat(args[0], -1, 1, voice.pan)) return Fail("pan is -1 to 1");
    if (key == "octave" && !ReadInt(args[0], 1, 7, voice.octave)) return Fail("octave is 1 to 7");
    if (key == "vary" && !ReadFloat(args[0], 0, 1, voice.vary)) return Fail("vary is 0 to 1");
    if (key == "fills" && !ReadFloat(args[0], 0, 1, voice.fills)) return Fail("fills is 0 to 1");
    return true;
  }

  bool PatternLine(const std::string& key, const std::vector<std::string>& args, Voice& voice) {
    Pattern pattern;
    std::size_t at = 0;
    // A leading number is the weight only when steps follow it.
    if (at + 1 < args.size() && ReadInt(args[at], 1, 100, pattern.weight)) ++at;
    // "mood=0.2-0.8" limits the pattern to moods from 0.2 to 0.8; a range whose high end is below
    // its low end, such as 0.5-0.2, fails.
    if (at < args.size() && args[at].rfind("mood=", 0) == 0) {
      const std::string range = args[at].substr(5);
      const std::size_t dash = range.find('-');
      if (dash == std::string::npos || !ReadFloat(range.substr(0, dash), 0, 1, pattern.moodLow) ||
          !ReadFloat(range.substr(dash + 1), 0, 1, pattern.moodHigh) || pattern.moodHigh < pattern.moodLow)
        return Fail("mood is LOW-HIGH, each 0 to 1");
      ++at;
    }
    // This cast relies on VoiceKind's values matching the voice indices 0 to 3.
    const VoiceKind kind = static_cast<VoiceKind>(voice_);
    for (; at < args.size(); ++at) {
      if (args[at] == "|") continue;
      if (static_cast<int>(args[at].size()) > kMaxStepsPerBar) return Fail("a lane longer than 96 steps");
      for (char c : args[at])
        if (!ValidStep(kind, c)) return Fail(std::string(1, '\'').append(1, c).append("' is no step of a ").append(kVoiceKindWords[voice_]).append(" voice"));
      if (static_cast<int>(pattern.lanes.size()) >= kMaxLanes) return Fail("more than 8 lanes");
      pattern.lanes.push_back(args[at]);
    }
    if (pattern.lanes.empty()) return Fail(key + " has no steps");
    auto& list = key == "fill" ? voice.fillPatterns : voice.patterns;
    // The pattern list and the fill list each have their own cap of kMaxPatterns.
    if (static_cast<int>(list.size()) >= kMaxPatterns) return Fail("more than 32 patterns");
    list.push_back(std::move(pattern));
    return true;
  }

  const std::string& name_;
  Song& song_;
  int line_ = 0;
  int voice_ = -1;
};

}  // namespace

int NoteClass(const std::string& name) {
  // The table is indexed by letter - 'A'.
  static const int kNatural[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
  if (name.empty() || name.size() > 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int pitch = kNatural[name[0] - 'A'];
  if (name.size() == 2) {
    if (name[1] == '#') pitch += 1;
    else if (name[1] == 'b') pitch += 11;
    else return -1;
  }
  return pitch % 12;
}

bool Song::InKey(int midi) const {
  // The second modulo keeps the offset between 0 and 11 when midi is below the tonic. For example,
  // midi 2 with tonic 5 gives -3 % 12 = -3, then +12 = 9, and 9 % 12 = 9.
  const int offset = ((midi - tonic) % 12 + 12) % 12;
  return std::find(scale.begin(), scale.end(), offset) != scale.end();
}

bool ParseSong(const std::string& text, const std::string& name, Song& song, std::string& error) {
  // The reset makes every setting the file leaves out take its default.
  song = Song{};
  if (text.size() > kMaxSongBytes) {
    error = name + ":0: longer than 64 KB";
    return false;
  }
  Reader reader(name, song);
  int number = 0;
  std::size_t start = 0;
  // The "<=" lets a last line without a trailing newline be read. Text that ends in '\n' yields
  // one extra empty line, which is skipped as blank. Empty text reaches Finish and fails with "no
  // chords".
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Dropping '\r' makes CRLF files parse the same as LF files.
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    std::replace(line.begin(), line.end(), '\t', ' ');
    // A NUL byte would end the C string that ReadInt and ReadNumber hand to strtol and strtod, so
    // "12" followed by NUL and more characters would pass as 12.
    if (line.find('\0') != std::string::npos) {
      error = name + ":" + std::to_string(number + 1) + ": a NUL byte";
      return false;
    }
    // Pre-incrementing the counter numbers lines from 1 in error messages.
    if (!reader.Line(++number, line)) {
      error = reader.error;
      return false;
    }
    start = end + 1;
  }
  if (!reader.Finish()) {
    error = reader.error;
    return false;
  }
  return true;
}

}  // namespace music
