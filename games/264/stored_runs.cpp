#include "stored_runs.h"

#include <algorithm>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>

#include "game.h"
#include "game_assets.h"
#include "level_start.h"
#include "display/notices.h"
#include "platform/platform.h"

std::vector<uint32_t> RecordedFrames;

namespace {
int NoteNumber(const InputScript& run, const char* key, int fallback) {
  const std::string text = ScriptNote(run, key);
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
  return std::atoi(text.c_str());
}

// The values of the game in progress that the framework keeps (the score,
// the mode): a playback leaves them as it found them.
struct GameValues {
  int score = CurrentScore, mode = CurrentGameMode, level = CurrentLevel, flags = CurrentGameFlags,
      badges = CurrentBadges;
  std::vector<int> best = CurrentBest;
  void Restore() const {
    CurrentScore = score, CurrentGameMode = mode, CurrentLevel = level, CurrentGameFlags = flags;
    CurrentBadges = badges, CurrentBest = best;
  }
};

// Everything a headless frame of play reads or writes: the game's state of
// one game and one level, the framework's values of the game in progress,
// and what a frame leaves for the screen. A check's slices swap theirs in
// and the live one back, so a demo or a game between two slices and the
// check never see each other.
struct PlayState {
  GameValues values;
  int gameState = GameState, lives = Lives, levelNumber = LevelNumber, deathCount = DeathCount;
  std::vector<int> grid = LevelGrid, timers = TileTimers;
  int playerX = PlayerX, playerY = PlayerY, playerAnim = PlayerAnim, speedX = SpeedX, speedY = SpeedY,
      facing = Facing, gravityTick = GravityTick, jumpWindow = JumpWindow, jumpHeld = JumpHeld,
      deathTimer = DeathTimer, pickupsNow = PickupsNow, pickupsBefore = PickupsBefore, swingPhase = SwingPhase,
      cycleA = CycleA, cycleB = CycleB;
  int jumpAirFrames = JumpAirFrames, jumpDownBefore = JumpDownBefore, jumpCue = JumpCue, jumpCueFrames = JumpCueFrames;
  std::vector<int> effects = FrameEffects;
  std::list<ore> popups = PopupList;
  void Restore() const {
    values.Restore();
    GameState = gameState, Lives = lives, LevelNumber = levelNumber, DeathCount = deathCount;
    LevelGrid = grid, TileTimers = timers;
    PlayerX = playerX, PlayerY = playerY, PlayerAnim = playerAnim, SpeedX = speedX, SpeedY = speedY;
    Facing = facing, GravityTick = gravityTick, JumpWindow = jumpWindow, JumpHeld = jumpHeld;
    DeathTimer = deathTimer, PickupsNow = pickupsNow, PickupsBefore = pickupsBefore, SwingPhase = swingPhase;
    CycleA = cycleA, CycleB = cycleB;
    JumpAirFrames = jumpAirFrames, JumpDownBefore = jumpDownBefore, JumpCue = jumpCue, JumpCueFrames = jumpCueFrames;
    FrameEffects = effects;
    PopupList = popups;
  }
};

// Where a run starts: a level of the level file (1-400) and a mode whose
// levels exist (this game has mode 0 only).
int StartOf(const InputScript& run) {
  const int level = NoteNumber(run, "Level", 1);
  return level >= 1 && level <= 400 ? level : 0;
}
}  // namespace

std::string ReplayStart(const InputScript& run) {
  return "level " + std::to_string(StartOf(run)) + " mode " + std::to_string(NoteNumber(run, "Mode", 0));
}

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

void ResimulateSlice(RunCheck& check, size_t frames) {
  if (check.done) return;
  const int level = StartOf(check.run);
  if (level == 0 || NoteNumber(check.run, "Mode", 0) != 0 || !MissingGameImage().empty()) {
    check.done = true;
    check.ran = false;
    check.state.reset();
    return;
  }
  const PlayState live;
  if (check.state) {
    static_cast<const PlayState*>(check.state.get())->Restore();
  } else {
    CurrentGameMode = 0;
    StartGameHeadless(level);
  }
  const size_t end = check.stepped + std::min(frames, check.run.frames.size() - check.stepped);
  for (; check.stepped < end && GameState == 0; ++check.stepped) StepPlay(HeldOfMask(check.run.frames[check.stepped]));
  if (GameState != 0 || check.stepped == check.run.frames.size()) {
    check.outcome.score = CurrentScore;
    check.outcome.level = LevelNumber;
    check.outcome.lives = Lives;
    check.outcome.state = GameState;
    check.done = check.ran = true;
    check.state.reset();
  } else {
    check.state = std::make_shared<PlayState>();
  }
  live.Restore();
}

bool ResimulateStoredRun(const InputScript& run, RunOutcome& outcome) {
  RunCheck check;
  check.run = run;
  while (!check.done) ResimulateSlice(check, MaxScriptFrames);
  outcome = check.outcome;
  return check.ran;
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
