/*
 * Records the keys of each frame of the round being played and replays a stored run headless, in
 * slices. RecordedRun packs the frames with "Seed" and "Words" notes. ResimulateSlice reads the
 * seed, then either resumes the check's saved snapshot or starts a fresh round. It steps up to the
 * slice's frames, summing Word points into the score, and records the outcome or saves a snapshot.
 * Last, it puts back the live game it captured on entry.
 */
#include "stored_runs.h"

#include <algorithm>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>

#include "display/notices.h"
#include "game.h"
#include "round_rules.h"
#include "words/word_service.h"

std::vector<uint32_t> RecordedFrames;

namespace {
// The run's seed: digits only, else none (0).
uint64_t SeedOf(const InputScript& run) {
  const std::string text = ScriptNote(run, "Seed");
  // 19 digits always fit in 64 bits; a seed of 0 reads as none and cannot be replayed.
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::strtoull(text.c_str(), nullptr, 10);
}

// Everything a headless frame reads or writes: the round's state and the
// framework's values of a game in progress. A check's slices swap theirs in
// and the live one back, so a game between two slices never sees the check's.
struct RoundSnapshot {
  // Each member copies its global when constructed, so declaring a snapshot captures the state and
  // Restore writes it back.
  int score = CurrentScore, mode = CurrentGameMode, badges = CurrentBadges;
  std::vector<int> best = CurrentBest;
  RoundEnd state = RoundState;
  int frame = RoundFrame;
  uint64_t seed = RoundSeed;
  RandomSequence dice = RoundDice;
  std::vector<RackLetter> rack = Rack;
  std::vector<int> spelling = Spelling;
  std::string source = Source;
  int nextArrival = NextArrival;
  std::set<std::string> made = WordsMade;
  std::string bestWord = BestWord;
  int lost = LettersLost;
  std::string lastWord = LastWord;
  int lastPoints = LastWordPoints, lastFrame = LastWordFrame;
  char missing = Missing;
  int missingFrame = MissingFrame;
  std::list<ore> popups = PopupList;
  void Restore() const {
    CurrentScore = score, CurrentGameMode = mode, CurrentBadges = badges, CurrentBest = best;
    RoundState = state, RoundFrame = frame, RoundSeed = seed, RoundDice = dice;
    Rack = rack, Spelling = spelling, Source = source, NextArrival = nextArrival;
    WordsMade = made, BestWord = bestWord, LettersLost = lost;
    LastWord = lastWord, LastWordPoints = lastPoints, LastWordFrame = lastFrame;
    Missing = missing, MissingFrame = missingFrame;
    PopupList = popups;
  }
};
}  // namespace

void RecordRoundFrame(uint32_t pressed) {
  // Frames past MaxScriptFrames are dropped.
  if (RecordedFrames.size() < MaxScriptFrames) RecordedFrames.push_back(pressed);
}

InputScript RecordedRun() {
  InputScript run;
  run.frames = RecordedFrames;
  SetScriptNote(run, "Seed", std::to_string(RoundSeed));
  SetScriptNote(run, "Words", std::to_string(WordsMade.size()));
  return run;
}

void ResimulateSlice(RunCheck& check, size_t frames) {
  if (check.done) return;
  // Without its seed or the word list a round cannot be played again.
  const uint64_t seed = SeedOf(check.run);
  if (seed == 0 || words::Words() == nullptr) {
    check.done = true;
    check.ran = false;
    check.state.reset();
    return;
  }
  // Captured before the check touches anything, so the live game comes back whether the check
  // starts or resumes.
  const RoundSnapshot live;
  if (check.state) static_cast<const RoundSnapshot*>(check.state.get())->Restore();
  else StartRound(seed);
  // Clamped to the frames left: with 150 frames, 97 stepped and a slice of 97, the end is 150.
  const size_t end = check.stepped + std::min(frames, check.run.frames.size() - check.stepped);
  for (; check.stepped < end && RoundState == RoundEnd::None; ++check.stepped)
    for (const RoundEvent& e : StepRound(check.run.frames[check.stepped]))
      if (e.kind == EventKind::Word) CurrentScore = ScoreSum(CurrentScore, e.points);
  // Finished when the round ends or the frames run out, whichever comes first.
  if (RoundState != RoundEnd::None || check.stepped == check.run.frames.size()) {
    check.outcome.score = CurrentScore;
    check.outcome.level = static_cast<int>(WordsMade.size());
    check.outcome.lives = 0;
    check.outcome.state = static_cast<int>(RoundState);
    check.done = check.ran = true;
    check.state.reset();
  } else {
    // Saved after stepping and before the live state is restored, so it holds the check's
    // progress.
    check.state = std::make_shared<RoundSnapshot>();
  }
  live.Restore();
}

std::string RoundStart(const InputScript& run) { return "seed " + std::to_string(SeedOf(run)); }
