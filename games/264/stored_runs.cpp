#include "stored_runs.h"

#include <cstdlib>
#include <string>

#include "game.h"
#include "game_assets.h"
#include "level_start.h"
#include "platform/platform.h"

std::vector<uint32_t> RecordedFrames;

namespace {
int NoteNumber(const InputScript& run, const char* key, int fallback) {
  const std::string text = ScriptNote(run, key);
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
  return std::atoi(text.c_str());
}

// The values of the game in progress that the framework keeps (the score,
// the mode): a playback or a re-simulation leaves them as it found them.
struct GameValues {
  int score = CurrentScore, mode = CurrentGameMode, level = CurrentLevel, flags = CurrentGameFlags,
      badges = CurrentBadges;
  std::vector<int> best = CurrentBest;
  void Restore() const {
    CurrentScore = score, CurrentGameMode = mode, CurrentLevel = level, CurrentGameFlags = flags;
    CurrentBadges = badges, CurrentBest = best;
  }
};

// Where a run starts: a level of the level file (1-400) and a mode whose
// levels exist (this game has mode 0 only).
int StartOf(const InputScript& run) {
  const int level = NoteNumber(run, "Level", 1);
  return level >= 1 && level <= 400 ? level : 0;
}
}  // namespace

uint32_t ActionMask(const HeldActions& held) {
  return (held.left ? 1u : 0u) | (held.right ? 2u : 0u) | (held.run ? 4u : 0u) | (held.jump ? 8u : 0u);
}

HeldActions HeldOfMask(uint32_t mask) {
  HeldActions held;
  held.left = mask & 1u;
  held.right = mask & 2u;
  held.run = mask & 4u;
  held.jump = mask & 8u;
  return held;
}

void RecordPlayFrame(const HeldActions& held) {
  // A game longer than a replay may hold keeps its first four hours.
  if (RecordedFrames.size() < MaxScriptFrames) RecordedFrames.push_back(ActionMask(held));
}

InputScript RecordedRun() {
  InputScript run;
  run.frames = RecordedFrames;
  SetScriptNote(run, "Level", "1");
  SetScriptNote(run, "Mode", std::to_string(CurrentGameMode));
  SetScriptNote(run, "Reached", std::to_string(LevelNumber));
  SetScriptNote(run, "Lives", std::to_string(Lives));
  return run;
}

bool ResimulateStoredRun(const InputScript& run, RunOutcome& outcome) {
  const int level = StartOf(run);
  if (level == 0 || NoteNumber(run, "Mode", 0) != 0 || !MissingGameImage().empty()) return false;
  const GameValues kept;
  CurrentGameMode = 0;
  StartGameHeadless(level);
  for (size_t f = 0; f < run.frames.size() && GameState == 0; ++f) StepPlay(HeldOfMask(run.frames[f]));
  outcome.score = CurrentScore;
  outcome.level = LevelNumber;
  outcome.lives = Lives;
  outcome.state = GameState;
  kept.Restore();
  return true;
}

void PlayStoredRun(const InputScript& run, const PlaybackHooks& hooks) {
  const int level = StartOf(run);
  if (level == 0 || NoteNumber(run, "Mode", 0) != 0 || !MissingGameImage().empty()) return;
  const GameValues kept;
  CurrentGameMode = 0;
  ActivePlayback = hooks;
  PlaybackStopped = false;
  ResetGameState();
  LevelNumber = level;
  StartLevel(level, 0);
  for (size_t f = 0; f < run.frames.size() && GameState == 0 && !PlaybackStopped; ++f)
    PlayShownFrame(HeldOfMask(run.frames[f]));
  ActivePlayback = PlaybackHooks{};
  PlaybackStopped = false;
  kept.Restore();
}
