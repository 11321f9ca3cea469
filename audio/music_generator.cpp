/*
 * Produces a song's note events one step at a time. NextStep starts a new bar whenever the last
 * one is used up, and StartBar then draws for each voice a pattern, or at a phrase end perhaps a
 * fill, with that voice's own random stream, copying its lanes into steps_ with chance variations.
 * NextStep reads the current step of every lane and turns it into events: drum letters into pieces
 * and velocities, pitched symbols through NoteFor into notes of the bar's chord. NoteFor keeps
 * each voice's last note so '~' can walk from it.
 */
#include "audio/music_generator.h"

namespace music {

namespace {
// Ghost hats sound at 0.3, lowercase drum letters at 0.7, uppercase ones at 1.0, and every pitched
// note at 0.8.
constexpr float kGhostVelocity = 0.3f;
constexpr float kDrumVelocity = 0.7f;
constexpr float kNoteVelocity = 0.8f;
}  // namespace

// Each voice's seed is the song's seed in the high 32 bits and the caller's in the low, times 4,
// plus the voice index: song seed 1, seed 2 and voice 3 give (2^32 + 2) * 4 + 3.
Generator::Generator(const Song& song, uint32_t seed) : song_(song) {
  // One stream per voice, so a change to one voice's patterns leaves the
  // others' choices as they were.
  for (int voice = 0; voice < kVoiceKinds; ++voice)
    random_[static_cast<std::size_t>(voice)].Seed((static_cast<uint64_t>(song.seed) << 32 | seed) * 4 +
                                                   static_cast<uint64_t>(voice));
  // -1 marks no note yet, so a voice's first '~' picks a chord tone.
  lastNote_.fill(-1);
}

// Sums the weights of the patterns whose mood range holds the mood and walks them subtracting:
// with weights 3 and 1, picks 0..2 give the first and 3 the second. Nullptr when none fits or
// every weight is 0.
const Pattern* Generator::Draw(const std::vector<Pattern>& list, Random& random) const {
  int total = 0;
  for (const Pattern& p : list)
    if (mood_ >= p.moodLow && mood_ <= p.moodHigh) total += p.weight;
  if (total == 0) return nullptr;
  int pick = random.Below(total);
  for (const Pattern& p : list) {
    if (!(mood_ >= p.moodLow && mood_ <= p.moodHigh)) continue;
    if (pick < p.weight) return &p;
    pick -= p.weight;
  }
  return nullptr;
}

void Generator::StartBar() {
  const int bars = static_cast<int>(song_.chords.size());
  // The first call moves from -1 to bar 0; past the last chord play resumes at loopBar.
  bar_ = bar_ < 0 ? 0 : bar_ + 1;
  if (bar_ >= bars) bar_ = song_.loopBar;
  // A phrase ends every `phrase` bars of the song, and at its last bar.
  const bool phraseEnd = (bar_ + 1) % song_.phrase == 0 || bar_ == bars - 1;
  const int stepsPerBar = song_.StepsPerBar();
  for (int voice = 0; voice < kVoiceKinds; ++voice) {
    const std::size_t v = static_cast<std::size_t>(voice);
    const Voice& settings = song_.voices[v];
    laneCount_[v] = 0;
    if (!settings.present) continue;
    Random& random = random_[v];
    const Pattern* pattern = nullptr;
    // A fill is tried only at a phrase end and by chance; when none fits the mood, the normal
    // patterns are drawn.
    if (phraseEnd && !settings.fillPatterns.empty() && random.Chance(settings.fills))
      pattern = Draw(settings.fillPatterns, random);
    if (!pattern) pattern = Draw(settings.patterns, random);
    if (!pattern) continue;   // no pattern for this mood: the voice rests
    laneCount_[v] = static_cast<int>(pattern->lanes.size());
    for (int lane = 0; lane < laneCount_[v]; ++lane) {
      auto& steps = steps_[v][static_cast<std::size_t>(lane)];
      const std::string& source = pattern->lanes[static_cast<std::size_t>(lane)];
      for (int s = 0; s < stepsPerBar; ++s) {
        // Each lane must hold at least stepsPerBar characters.
        char c = source[static_cast<std::size_t>(s)];
        // The chance is drawn only when vary is above 0, so a voice that never varies keeps its
        // random stream as it was.
        if (settings.vary > 0 && random.Chance(settings.vary)) {
          const bool offBeat = s % song_.stepsPerBeat != 0;
          if (voice == static_cast<int>(VoiceKind::Drum)) {
            if (c != '.' && c != '^' && offBeat) c = '.';   // the downbeats hold the time
            else if (c == '.' && offBeat && lane == laneCount_[v] - 1) c = 'g';
          } else if (c != '.' && c != '^' && c != 'x') {
            c = voice == static_cast<int>(VoiceKind::Lead) ? '~' : '?';
          }
        }
        steps[static_cast<std::size_t>(s)] = c;
      }
    }
  }
}

// The notes of one pitched step; returns how many (up to 8).
int Generator::NoteFor(int voice, char step, int* out) {
  const std::size_t v = static_cast<std::size_t>(voice);
  const Chord& chord = BarChord();
  // Octave 3 and chord root 0 give 12 * 4 + 0 = 48; tone(i) falls back to the root when the chord
  // has too few tones.
  const int root = 12 * (song_.voices[v].octave + 1) + chord.root;
  const int tones = static_cast<int>(chord.tones.size());
  const auto tone = [&](int i) { return root + chord.tones[static_cast<std::size_t>(i < tones ? i : 0)]; };
  const auto inKeyFrom = [&](int note, int direction) {
    while (!song_.InKey(note)) note += direction;
    return note;
  };
  Random& random = random_[v];
  int note = root;
  switch (step) {
    case '1': note = root; break;
    case '3': note = tone(1); break;
    case '5': note = tone(2); break;
    case '7': note = tones > 3 ? tone(3) : root + 12; break;
    case '8': note = root + 12; break;
    // A second, fourth or sixth above the root, moved up to the nearest note in the key.
    case '2': note = inKeyFrom(root + 2, 1); break;
    case '4': note = inKeyFrom(root + 5, 1); break;
    case '6': note = inKeyFrom(root + 9, 1); break;
    case '?': note = tone(random.Below(tones)); break;
    case '~': {
      const int last = lastNote_[v];
      if (last < 0) {
        note = tone(random.Below(tones));
        break;
      }
      // Moves up to two notes of the key either way; the last note is first brought into the key,
      // and a move of 0 keeps it. With root 48, a walk below 41 or above 67 jumps to a chord tone.
      const int move = random.Between(-2, 2);
      note = inKeyFrom(last, move < 0 ? -1 : 1);
      for (int i = 0; i < (move < 0 ? -move : move); ++i) note = inKeyFrom(note + (move < 0 ? -1 : 1), move < 0 ? -1 : 1);
      // A walk that strays more than a fifth below or an octave and a half
      // above the chord comes back to one of its tones.
      if (note < root - 7 || note > root + 19) note = tone(random.Below(tones));
      break;
    }
    case 'x':
      for (int i = 0; i < tones; ++i) out[i] = tone(i);
      // The chord's lowest listed tone becomes the start of the next '~' walk.
      lastNote_[v] = out[0];
      return tones;
    // Any other symbol gives no note.
    default: return 0;
  }
  out[0] = note;
  lastNote_[v] = note;
  return 1;
}

int Generator::NextStep(NoteEvent* out) {
  // A new bar starts before the first step and after the bar's last one; barsPlayed_ counts them.
  if (bar_ < 0 || step_ >= song_.StepsPerBar()) {
    step_ = 0;
    StartBar();
    ++barsPlayed_;
  }
  int count = 0;
  for (int voice = 0; voice < kVoiceKinds; ++voice) {
    const std::size_t v = static_cast<std::size_t>(voice);
    for (int lane = 0; lane < laneCount_[v]; ++lane) {
      const char c = steps_[v][static_cast<std::size_t>(lane)][static_cast<std::size_t>(step_)];
      if (c == '.') continue;
      NoteEvent event;
      event.voice = voice;
      if (c == '^') {
        // A cut carries only its voice.
        event.cut = true;
        out[count++] = event;
        continue;
      }
      // 'g' is piece 2 at ghost level; a letter matching no piece stays piece -1 at velocity 1.
      if (voice == static_cast<int>(VoiceKind::Drum)) {
        if (c == 'g') {
          event.piece = 2;
          event.velocity = kGhostVelocity;
        } else {
          for (int piece = 0; piece < kDrumPieces; ++piece) {
            if (c == kDrumLetters[piece]) event.piece = piece, event.velocity = kDrumVelocity;
            if (c == kDrumLetters[piece] - 'a' + 'A') event.piece = piece, event.velocity = 1.0f;
          }
        }
        out[count++] = event;
        continue;
      }
      int notes[8];
      // Each note of the step becomes its own event, so an 'x' chord of three tones gives three
      // events.
      const int n = NoteFor(voice, c, notes);
      for (int i = 0; i < n; ++i) {
        event.midi = notes[i];
        event.velocity = kNoteVelocity;
        out[count++] = event;
      }
    }
  }
  ++step_;
  return count;
}

}  // namespace music
