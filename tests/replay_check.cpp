// replay_check PROGRAM_FOLDER
// Not a test: re-simulates every record's replay in a program folder's score
// table through the game's own step, headless, and prints for each whether
// it ends where its record and its notes say (score, level, lives), by the
// verdict the Hiscore page's details give (VerdictOfCheck). The
// smoke test runs it on the files a game played in a real window left.
// Exit code 0 when every record's replay matches, 1 when one is missing,
// damaged or differs, 2 when the folder cannot be opened.
#include <cstdio>
#include <string>

#include "app/program.h"
#include "display/display_setup.h"
#include "game_state.h"
#include "platform/platform.h"
#include "scores/replay_file.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "screens/replay_verdict.h"
#include "screens/score_display.h"
#include "util/game_identity.h"
#include "util/input_script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: replay_check PROGRAM_FOLDER\n");
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  plat::TestMode mode;
  mode.enabled = true;
  mode.programFolder = folder;
  if (!plat::Init(&mode) || !plat::OpenDisplay(640, 480, 0, 60)) return 2;
  MakeProgramTables();
  VirtualWidth = 640, VirtualHeight = 480;
  plat::SetVirtualResolution(640, 480);
  if (!plat::ChangeDir(folder + "Files/" + GameFolder())) return 2;
  plat::SetAutoMidHandle(true);
  GameSprites = plat::LoadAnimImage("gfx.png", 16, 16, 0, 400, true, false);
  LevelImages = plat::LoadAnimImage("levs.png", 16, 16, 0, 400, true, false);
  if (!GameSprites || !LevelImages || !LoadScores().ok) return 2;

  int failed = 0;
  for (const auto& record : LocalScores) {
    RunOutcome outcome;
    const ReplayVerdict verdict = JudgeRecordReplay(*record, outcome);
    std::printf("%s, %lld points: ", record->Name.c_str(), static_cast<long long>(record->Score));
    if (verdict == ReplayVerdict::Missing || verdict == ReplayVerdict::Damaged)
      std::printf("%s\n", VerdictText(verdict));
    else
      std::printf("%s: re-simulated to %lld points, level %d, %d lives\n",
                  verdict == ReplayVerdict::Watchable ? "Replay matches" : "Replay differs", outcome.score,
                  outcome.level, outcome.lives);
    if (verdict != ReplayVerdict::Watchable) ++failed;
  }
  plat::Shutdown();
  return failed ? 1 : 0;
}
