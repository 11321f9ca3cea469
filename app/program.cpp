#include "app/program.h"

#include "app/about_page.h"
#include "app/front_end.h"
#include "audio/sfx.h"
#include "util/debug_log.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "util/game_identity.h"
#include "display/notices.h"
#include "game.h"
#include "platform/platform.h"
#include "screens/score_display.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "settings/controls.h"
#include "settings/joysticks.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "screens/settings_panel.h"

namespace {
bool Entered = false;
const char* const kHyphens = "----------------------------";
}  // namespace

void MakeProgramTables() {
  MakeGameTables();
  MakeBackdrop();
  MakeAboutLines();
  MakeFrameState();
  MakeDrawBudgets();
  MakeSettings();
  MakeDisplayTables();
  MakeFontTables();
  MakeScoreTables();
  MakeScoreDisplay();
  MakeNoticeLists();
  MakeKeyBindings();
  MakeSoundTables();
  MakeSettingsPanelState();
  DeriveScrambleKey();
}

void StartUp() {
  MakeProgramTables();   // first: the game hands over its name, which the title is made of
  plat::SetWindowTitle(WindowTitle);
  plat::ShowPointer(false);
  LastFrameTime = plat::Millis();
  FrameDeadline = LastFrameTime;
  DetectJoysticks();

  // The log lives in Files/; without that folder nothing is logged.
  if (plat::ChangeDir(FilesFolder())) OpenDebugLog(FilesFolder() + "Debug.txt");
  DebugLog("Orvendal's Tumblestar Engine");
  DebugLog(kHyphens);
  DebugLog("Week #" + std::to_string(WeekNumber));
  DebugLog(kHyphens);
  DebugLog(WindowTitle);
  DebugLog(kHyphens);
  DebugLog("");
  DebugLog("Loading");

  // Killed saves leave their temporary files; the files they were for are whole.
  plat::RemoveStaleTemporaries(FilesFolder());
  plat::RemoveStaleTemporaries(FilesFolder() + GameFolder());
  plat::RemoveStaleTemporaries(SettingsFilePath());
  plat::RemoveStaleTemporaries(FilesFolder() + GameFolder() + ScoreFileName);

  ReadSettings();
  DebugLog("Grabbing Previous Scores");
  DebugLog("");
  ScoreFolderEntered = plat::ChangeDir(FilesFolder() + GameFolder());

  const uint32_t loadingEnds = plat::Millis() + 2500;
  ApplyDisplaySettings();
  PauseState = 0;
  DebugLog("Finished Loading");
  // The loading picture stays at least 2.5 seconds.
  while (plat::Millis() < loadingEnds) {
  }
}

void ProgramEntry() {
  if (Entered) return;
  Entered = true;
  StartUp();
  FrontEndLoop();
}

void AllowProgramReentry() { Entered = false; }
