#include "app/program.h"

#include <cstdio>

#include "app/about_page.h"
#include "app/frame_end.h"
#include "app/game_words.h"
#include "online/score_client.h"
#include "app/front_end.h"
#include "audio/sfx.h"
#include "util/debug_log.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "util/game_identity.h"
#include "display/notices.h"
#include "util/hosted_game.h"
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

// Files/ holds all the program shows and keeps: without it, or without its
// shared or game folder, the screen is nearly empty and nothing is saved.
// Said in the log, or on stderr when there is no log; true when missing.
bool ReportMissingFiles() {
  for (const std::string& folder : {FilesFolder(), FilesFolder() + "Common/", FilesFolder() + GameFolder()}) {
    if (plat::FolderReadable(folder)) continue;
    const std::string what = folder + " is missing or unreadable: the game's files can be neither loaded nor saved";
    if (DebugLogOpen())
      DebugLog("\t" + what);
    else
      std::fprintf(stderr, "%s: %s\n", GameName.c_str(), what.c_str());
    return true;
  }
  return false;
}
}  // namespace

void MakeProgramTables() {
  MakeGameTables();
  MakeBackdrop();
  MakeAboutLines();
  MakeFrameState();
  SetFrameEnd(ShellEndFrame);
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
  const bool filesMissing = ReportMissingFiles();

  // Killed saves leave their temporary files; the files they were for are whole.
  plat::RemoveStaleTemporaries(FilesFolder());
  plat::RemoveStaleTemporaries(FilesFolder() + GameFolder());
  plat::RemoveStaleTemporaries(SettingsFilePath());
  plat::RemoveStaleTemporaries(FilesFolder() + GameFolder() + ScoreFileName);

  ReadSettings();
  LoadGameWords();
  DebugLog("Grabbing Previous Scores");
  DebugLog("");
  ScoreFolderEntered = plat::ChangeDir(FilesFolder() + GameFolder());

  const uint32_t loadingEnds = plat::Millis() + 2500;
  ApplyDisplaySettings();
  PauseState = 0;
  // After the set-up, whose self-test frames would see a notice expire.
  if (filesMissing) ShowNotice("Game Files Missing");
  NoticeGameWords();
  // Records an earlier run could not send go at the first chance.
  StartScoreClient();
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
