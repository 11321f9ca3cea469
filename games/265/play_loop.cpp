// One game: the night's frames through the framework's frame routine, then
// its end screen and the score record. A NEW WEEK keeps this shape: start,
// loop of BeginFrame / rules / drawing / EndFrame until the game ends or
// EndFrame reports "Quit" from the pause menu, the end shown (night_end.h),
// then RecordFinishedGame.
#include <algorithm>

#include "audio/music.h"
#include "audio/sfx.h"
#include "display/frame.h"
#include "display/notices.h"
#include "game.h"
#include "game_assets.h"
#include "night_draw.h"
#include "night_field.h"
#include "night_end.h"
#include "night_replay.h"
#include "night_rules.h"
#include "platform/platform.h"
#include "screens/finished_game.h"
#include "settings/controls.h"
#include "util/debug_log.h"

namespace {
PipInput ReadPipInput() {
  PipInput input;
  input.left = ControlValue(action::Left, 1) != 0;
  input.right = ControlValue(action::Right, 1) != 0;
  input.dash = ControlValue(action::Fire1, 1) != 0;
  return input;
}

// Sound effects pan with the event's place on the field, -1 left to 1 right.
float PanOf(int x) { return static_cast<float>(x) / kFieldWidth * 2 - 1; }

// Scores, sounds and shows what the rules did this frame. The score rises
// through the framework's pop-ups (AddScorePopup adds the points), except
// the dawn's, which the end screen counts; returned, 0 on any other frame.
int AnswerEvents(const std::vector<NightEvent>& events) {
  int dawnBonus = 0;
  for (const NightEvent& e : events) {
    const int x = FieldLeft() + e.x, y = FieldTop() + e.y;
    switch (e.kind) {
      case EventKind::Catch:
        AddScorePopup(e.points, x, y, 140, 210, 255);
        PlaySfx(1, 1 + 0.03f * std::min(Chain, 20), 1, PanOf(e.x));
        break;
      case EventKind::Star:
        AddScorePopup(e.points, x, y, 255, 220, 60);
        PlaySfx(2, 1, 1, PanOf(e.x));
        break;
      case EventKind::Hit: PlaySfx(3, 1, 1, PanOf(e.x)); break;
      case EventKind::Miss: PlaySfx(4, 1, 0.7f, PanOf(e.x)); break;
      case EventKind::Dawn:
        dawnBonus = e.points;
        PlaySfx(5, 1, 1, 0);
        break;
      case EventKind::Lost: PlaySfx(6, 1, 1, 0); break;
    }
  }
  return dawnBonus;
}

// A new sky every night, from the machine's random source (the clock when
// it has none); the replay keeps it.
uint64_t NewNightSeed() {
  uint64_t seed = 0;
  if (!plat::SecureRandomBytes(&seed, sizeof seed)) seed = plat::Millis();
  return seed;
}
}  // namespace

void PlayGame() {
  // Without its sprites the game would play an empty field: say so and stay
  // on the title.
  const std::string missing = MissingGameImage();
  if (!missing.empty()) {
    ShowNotice("Can't start the game: " + missing + " is missing or damaged");
    return;
  }
  StartNight(NewNightSeed());
  DebugLog("Night Begins");
  int dawnBonus = 0;
  // Every night its own tune (assets/265/night.song), which gathers pace as
  // dawn nears.
  StartMusic("night.song", plat::Millis());
  while (NightState == NightEnd::None) {
    SetMusicMood(static_cast<float>(NightFrame) / kNightFrames);
    BeginFrame(1);
    const PipInput input = ReadPipInput();
    RecordNightInput(input);
    dawnBonus = AnswerEvents(StepNight(input));
    DrawNight();
    // The frame end shows the pop-ups, paces the frame and opens the pause
    // menu on Escape; 99 is its "Quit".
    if (EndFrame(0) == 99) NightState = NightEnd::Quit;
  }
  const char* how = NightState == NightEnd::Dawn ? "dawn" : NightState == NightEnd::Lost ? "hearts lost" : "quit";
  DebugLog(std::string("Night Ends : ") + how);
  // How it ended, on a screen of its own, still through the frame routine
  // (so slow-system mode and the settings panel work as in play).
  ShowNightEnd(dawnBonus);

  CurrentBadges = NightBadges(CurrentScore);
  CurrentBest[1] = DropsCaught;
  CurrentBest[2] = StarsCaught;
  CurrentBest[3] = BestChain;
  CurrentBest[30] = NightState == NightEnd::Dawn ? 1 : 0;   // the Hiscore page shows "Complete!"
  DebugLog("Night Over : " + std::to_string(CurrentScore) + " points, " + how);
  RecordFinishedGame(NightState == NightEnd::Quit ? 1 : 0, RecordedNight());
  StartMusic("title.song", 0);
}

void PlayStoredRun(const InputScript& run, const PlaybackHooks& hooks) {
  uint64_t seed = 0;
  if (!SeedOfRun(run, seed) || !MissingGameImage().empty()) return;
  // The live night's values and the framework's are as before afterwards.
  const NightEnd state = NightState;
  const int score = CurrentScore, badges = CurrentBadges;
  const std::vector<int> best = CurrentBest;
  StartNight(seed);
  StartMusic("night.song", seed);
  for (size_t f = 0; f < run.frames.size() && NightState == NightEnd::None; ++f) {
    if (hooks.stop && hooks.stop()) break;
    SetMusicMood(static_cast<float>(NightFrame) / kNightFrames);
    BeginFrame(1);
    AnswerEvents(StepNight(InputOfMask(run.frames[f])));
    DrawNight();
    if (hooks.drawOver) hooks.drawOver();
    EndFrame(0);
  }
  StartMusic("title.song", 0);
  StartNight(1);
  NightState = state;
  CurrentScore = score, CurrentBadges = badges, CurrentBest = best;
}
bool NextDemo(InputScript&) { return false; }
