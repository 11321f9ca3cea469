// Every record's replay, through the real program: a game played by keys
// leaves a replay beside the score file whose re-simulation through the
// game's own step ends with the record's score, level and lives; the
// details offer "Watch", which plays it on screen and comes back to the
// title without writing the score file or Setup.ini; a damaged, missing or
// differing replay is said so in the details, and nothing crashes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "game.h"
#include "game_state.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "scores/replay_file.h"
#include "scores/scores.h"
#include "screens/score_display.h"
#include "stored_runs.h"
#include "tests/harness.h"
#include "tests/level_scripts.h"

namespace {
constexpr int kW = 87;   // the details' Watch key

// The game's files opened headless, as the title has them, for re-simulating.
class Replays : public ::testing::Test {
 protected:
  void OpenGame(const std::string& programFolder) {
    mode.enabled = true;
    mode.programFolder = programFolder;
    mode.keepFrames = true;
    ASSERT_TRUE(plat::Init(&mode));
    opened = true;
    ASSERT_TRUE(plat::OpenDisplay(1280, 960, 0, 60));
    MakeProgramTables();
    VirtualWidth = 1280, VirtualHeight = 960;
    plat::SetVirtualResolution(1280, 960);
    ASSERT_TRUE(plat::ChangeDir(programFolder + "Files/" + GameFolder()));
    plat::SetAutoMidHandle(true);
    GameSprites = plat::LoadAnimImage("gfx.png", 16, 16, 0, 400, true, false);
    LevelImages = plat::LoadAnimImage("levs.png", 16, 16, 0, 400, true, false);
    ASSERT_NE(GameSprites, 0);
    ASSERT_NE(LevelImages, 0);
  }
  void TearDown() override {
    if (opened) plat::Shutdown();
  }
  plat::TestMode mode;
  bool opened = false;
};

TEST_F(Replays, AGamePlayedLeavesAReplayThatReplaysToItsRecordAndCanBeWatched) {
  std::vector<HeldActions> level1;
  std::string error;
  ASSERT_TRUE(levelset::ReadScript(levelset::ScriptPathOf(levelset::MapPaths()[0]), level1, error)) << error;

  harness::Run run(harness::MakeProgramFolder());
  run.virtualLimitMs = 120 * 1000;
  const std::string scoreFile = run.Files() + GameFolder() + "nuscores.dat";
  const std::string setupFile = run.Files() + "Setup.ini";
  enum Phase { Title, Playing, Paused, Named, Watching, Watched, WatchingAgain, Back, Quitting } phase = Title;
  int at = 0, endLevel = 0, endLives = 0, watches = 0;
  long long watchedScore = -1;
  bool enterTapped = false, escapeQuit = false, filesKept = true;
  std::string scoresAfterGame;
  Scores record;
  harness::SetScript(run.mode, [&](int frame) {
    const int f = frame - at;
    auto next = [&](Phase p) {
      phase = p, at = frame;
      if (p == Watching || p == WatchingAgain) ++watches;
    };
    switch (phase) {
      case Title:
        plat::TestSetKey(vk::Z, frame >= 10 && frame < 14);
        if (PauseState == 1) next(Playing);
        break;
      case Playing: {
        // Level 1's own input, then a little standing on level 2, then quit.
        const HeldActions held = f < static_cast<int>(level1.size()) ? level1[static_cast<size_t>(f)] : HeldActions{};
        plat::TestSetKey(vk::Left, held.left);
        plat::TestSetKey(vk::Right, held.right);
        plat::TestSetKey(vk::Z, held.run);
        plat::TestSetKey(vk::X, held.jump);
        plat::TestSetKey(vk::Escape, f >= static_cast<int>(level1.size()) + 60);
        if (PauseState == 2) {
          plat::TestSetKey(vk::Escape, false);
          next(Paused);
        }
        break;
      }
      case Paused:
        plat::TestSetKey(vk::Down, f == 5);
        plat::TestSetKey(vk::Space, f == 8);
        if (PauseState == 0) {
          endLevel = LevelNumber, endLives = Lives;
          next(Named);
        }
        break;
      case Named:
        plat::TestSetKey(vk::Enter, f == 10 && !enterTapped);
        if (f == 10) enterTapped = true;
        if (f == 40) {
          if (!LocalScores.empty()) record = *LocalScores.front();
          scoresAfterGame = harness::ReadFile(scoreFile);
          // The record's row in the list, then its details' key.
          plat::TestSetMouse(VirtualWidth - 300.0f, VirtualHeight - 10 - 579 + 8.0f);
        }
        plat::TestSetMouseButton(1, f >= 42 && f < 45);
        plat::TestSetKey(kW, f >= 50 && f < 53);
        if (ActivePlayback.stop) next(Watching);
        if (f > 200) next(Quitting);   // never started: the checks below fail
        break;
      case Watching:
      case WatchingAgain:
        if (ActivePlayback.stop) {
          watchedScore = CurrentScore;
          if (phase == WatchingAgain) plat::TestSetKey(vk::Escape, f >= 30 && f < 33);
          break;
        }
        filesKept = filesKept && harness::ReadFile(scoreFile) == scoresAfterGame && !plat::FileExists(setupFile);
        if (phase == Watching) {
          EXPECT_EQ(watchedScore, record.Score) << "the replay shown ends with the record's score";
          EXPECT_EQ(LevelNumber, endLevel);
          EXPECT_EQ(Lives, endLives);
        }
        next(phase == Watching ? Watched : Back);
        break;
      case Watched:
        plat::TestSetKey(kW, f >= 10 && f < 13);
        if (ActivePlayback.stop) next(WatchingAgain);
        if (f > 100) next(Quitting);
        break;
      case Back:
        // The Escape that ended the replay does not also quit.
        plat::TestSetKey(vk::Escape, false);
        if (f == 30) escapeQuit = false, next(Quitting);
        break;
      case Quitting:
        plat::TestSetKey(vk::Escape, f >= 3 && f < 6);
        break;
    }
  });
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(phase, Quitting);
  EXPECT_EQ(watches, 2) << "the details' W started the replay twice";
  EXPECT_FALSE(escapeQuit);
  EXPECT_TRUE(filesKept) << "watching wrote the score file or Setup.ini";
  EXPECT_GE(endLevel, 2) << "level 1's input took its exit";
  ASSERT_GT(record.Timestamp, 0) << "no record was made";
  EXPECT_GT(record.Score, 0);

  // The replay beside the score file, re-simulated through the game's step.
  const std::string replay = run.Files() + GameFolder() + ReplayFileName(record);
  ASSERT_TRUE(plat::FileExists(replay)) << replay;
  OpenGame(run.folder);
  InputScript stored;
  ASSERT_EQ(LoadRecordReplay(record, GameActionLetters, stored), ReplayState::Ready);
  RunOutcome outcome;
  ASSERT_TRUE(ResimulateStoredRun(stored, outcome));
  EXPECT_EQ(outcome.score, record.Score);
  EXPECT_EQ(outcome.level, endLevel);
  EXPECT_EQ(outcome.lives, endLives);
  EXPECT_EQ(ScriptNote(stored, "Name"), record.Name);
  EXPECT_EQ(ScriptNote(stored, "Score"), std::to_string(record.Score));

  // What the details say, and that drawing them survives every case.
  const std::string good = harness::ReadFile(replay);
  struct Case {
    const char* name;
    std::function<void(Scores&)> change;
    ReplayVerdict verdict;
  };
  const Case cases[] = {
      {"as saved", [](Scores&) {}, ReplayVerdict::Watchable},
      {"hand-edited score", [](Scores& r) { r.Score += 50; }, ReplayVerdict::Differs},
      {"damaged", [&](Scores&) { harness::WriteFile(replay, good + "12 RQ\r\n"); }, ReplayVerdict::Damaged},
      {"its frames cut off", [&](Scores&) { harness::WriteFile(replay, good.substr(0, good.find('\n', good.rfind('#')) + 1)); },
       ReplayVerdict::Differs},
      {"another record's", [&](Scores&) { harness::WriteFile(replay, "# Timestamp: 5\r\n1 R\r\n"); },
       ReplayVerdict::Damaged},
      {"missing", [&](Scores&) { plat::DeleteFile(replay); }, ReplayVerdict::Missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WriteFile(replay, good);
    auto shown = std::make_shared<Scores>(record);
    c.change(*shown);
    LocalScores = {shown};
    MakeScoreDisplay();
    EXPECT_EQ(VerdictOf(*shown), c.verdict);
    SelectionIndex = 1001;
    plat::ClearScreen();
    DrawScoreTable(LocalScores, 860, 415, 0, 0, 0, true);
    plat::PresentFrame();
    EXPECT_EQ(SelectedEntry, shown);
  }
  EXPECT_STREQ(VerdictText(ReplayVerdict::Differs), "Replay differs");
  EXPECT_STREQ(VerdictText(ReplayVerdict::Missing), "Replay missing");
  EXPECT_STREQ(VerdictText(ReplayVerdict::Damaged), "Replay damaged");
}

}  // namespace
