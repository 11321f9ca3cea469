#include "app/watching.h"

#include <string>

#include "app/front_end.h"
#include "app/title_pages.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "util/hosted_game.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "scores/replay_file.h"
#include "screens/score_display.h"
#include "settings/controls.h"

namespace {
// Inputs held when the run started end it only once released and pressed again.
bool StopArmed = false;

bool AnyActionHeld() {
  if (plat::KeyDown(vk::Escape)) return true;
  for (int player = 1; player <= 4; ++player)
    for (int action = 0; action < 20; ++action)
      if (ControlValue(action, player)) return true;
  return false;
}

bool AnyInputHeld() {
  return plat::AnyKeyDown() || AnyActionHeld() || plat::MouseDown(1) || plat::MouseDown(2) ||
         plat::MouseDown(3);
}

// A stop's key or click does nothing else: its presses are dropped here and
// the title's latches wait for its release.
bool StopWhen(bool held) {
  if (!held) StopArmed = true;
  if (!(held && StopArmed)) return false;
  plat::FlushKeys();
  return true;
}

bool WatchStop() { return StopWhen(AnyActionHeld()); }
bool DemoStop() { return StopWhen(AnyInputHeld()); }

void DrawCaption(const std::string& caption, const std::string& line) {
  ResetDrawState();
  SelectFont(1, 7);
  DrawTextAligned(VirtualWidth / 2, 40, caption, 1, 1);
  if (!line.empty()) {
    SelectFont(1, 5);
    DrawTextAligned(VirtualWidth / 2, VirtualHeight - 40, line, 1, 1);
  }
  ResetDrawState();
}

void DrawReplayCaption() { DrawCaption("Replay", "[Esc] Back to the title"); }
void DrawDemoCaption() { DrawCaption("Demo", StartPromptText()); }

// Back on the title as after a game, with every latch set so the input that
// ended the run starts, quits or turns nothing.
void BackToTitle() {
  PauseState = 0;
  Front.EscapeLatch = 1;
  Front.StartLatch = 1;
  Front.TabLatch = 1;
  WatchKeyLatch = 1;
  plat::FlushKeys();
}

void PlayRun(const InputScript& run, PlaybackHooks hooks) {
  StopArmed = false;
  PauseState = 0;   // Escape ends the run rather than open the pause menu
  PlayStoredRun(run, hooks);
  BackToTitle();
}
}  // namespace

void WatchRecord(const Scores& record) {
  InputScript run;
  if (LoadRecordReplay(record, GameActionLetters, run) != ReplayState::Ready) return;
  WatchRun(run);
}

void WatchRun(const InputScript& run) {
  PlaybackHooks hooks;
  hooks.drawOver = DrawReplayCaption;
  hooks.stop = WatchStop;
  PlayRun(run, hooks);
}

bool PlayDemo() {
  InputScript run;
  if (!NextDemo(run)) return false;
  PlaybackHooks hooks;
  hooks.drawOver = DrawDemoCaption;
  hooks.stop = DemoStop;
  PlayRun(run, hooks);
  return true;
}
