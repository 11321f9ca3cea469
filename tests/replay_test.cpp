// Every record's replay, through the real program: a game played by keys
// leaves a replay beside the score file whose re-simulation through the
// game's own step ends with the record's score, level and lives; the
// details offer "Watch", which plays it on screen and comes back to the
// title without writing the score file or Setup.ini; a damaged, missing or
// differing replay is said so in the details, and nothing crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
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

// The record's verdict once its check has run through.
ReplayVerdict SettledVerdict(const Scores& record) {
  for (int slice = 0; slice < 1000 && VerdictOf(record) == ReplayVerdict::Checking; ++slice) StepReplayCheck();
  return VerdictOf(record);
}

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
  enum Phase { Title, Playing, Named, Watching, Watched, WatchingAgain, Back, Quitting } phase = Title;
  int at = 0, endLevel = 0, endLives = 0, watches = 0;
  long long watchedScore = -1;
  bool filesKept = true;
  std::string scoresAfterGame;
  Scores record;
  harness::GameEnd end;
  end.stayOnTitle = true;
  harness::SetScript(run.mode, [&](int frame) {
    const int f = frame - at;
    auto next = [&](Phase p) {
      phase = p, at = frame;
      if (p == Watching || p == WatchingAgain) ++watches;
      if (p == Quitting) end.Begin(harness::GameEnd::Leaving, frame);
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
        if (PauseState != 0) endLevel = LevelNumber, endLives = Lives;
        if (f >= static_cast<int>(level1.size()) + 60) end.Step(frame);
        if (end.stage == harness::GameEnd::Title) next(Named);
        break;
      }
      case Named:
        if (f == 28) {
          if (!LocalScores.empty()) record = *LocalScores.front();
          scoresAfterGame = harness::ReadFile(scoreFile);
          // The record's row in the list, then its details' key.
          plat::TestSetMouse(VirtualWidth - 300.0f, VirtualHeight - 10 - 579 + 8.0f);
        }
        plat::TestSetMouseButton(1, f >= 30 && f < 33);
        plat::TestSetKey(kW, f >= 38 && f < 41);
        if (ActivePlayback.stop) next(Watching);
        if (f > 188) next(Quitting);   // never started: the checks below fail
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
        // The Escape that ended the replay does not also quit: the title's
        // frames go on (the farewell would present no more).
        plat::TestSetKey(vk::Escape, false);
        if (f == 30) next(Quitting);
        break;
      case Quitting:
        end.Step(frame);
        break;
    }
  });
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(phase, Quitting) << "the replays were not watched to their end and back, or an Escape that ended one quit";
  EXPECT_EQ(watches, 2) << "the details' W started the replay twice";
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
      {"its notes name another level reached", [&](Scores&) {
         std::string edited = good;
         const std::string note = "Reached: " + std::to_string(endLevel);
         ASSERT_NE(edited.find(note), std::string::npos);
         harness::WriteFile(replay, edited.replace(edited.find(note), note.size(), "Reached: 99"));
       },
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
    EXPECT_EQ(SettledVerdict(*shown), c.verdict);
    SelectionIndex = 1001;
    plat::ClearScreen();
    DrawScoreTable(LocalScores, 860, 415, 0, 0, 0, true);
    plat::PresentFrame();
    EXPECT_EQ(SelectedEntry, shown);
  }
}

// What the title shows and the live game holds, to see a check leave it alone.
struct TitleState {
  float target[3] = {BackdropTarget[0], BackdropTarget[1], BackdropTarget[2]};
  float colour[3] = {BackdropColour[0], BackdropColour[1], BackdropColour[2]};
  int score = CurrentScore, level = LevelNumber, lives = Lives, state = GameState, x = PlayerX, y = PlayerY;
  std::vector<int> grid = LevelGrid;
  bool operator==(const TitleState& o) const {
    return std::equal(target, target + 3, o.target) && std::equal(colour, colour + 3, o.colour) &&
           score == o.score && level == o.level && lives == o.lives && state == o.state && x == o.x && y == o.y &&
           grid == o.grid;
  }
};

// Hovering a record of a long game: its replay is re-simulated a slice a
// frame, never the whole game in one, in a state of its own: the title's
// tint, its random numbers and the live game stay as they were, and another
// game played between two slices changes nothing of the verdict.
TEST_F(Replays, AReplayIsCheckedASliceAFrameAndTouchesNothingOfTheTitle) {
  OpenGame(harness::MakeProgramFolder());
  std::vector<HeldActions> level1;
  std::string error;
  ASSERT_TRUE(levelset::ReadScript(levelset::ScriptPathOf(levelset::MapPaths()[0]), level1, error)) << error;
  InputScript run;
  for (const HeldActions& held : level1) run.frames.push_back(ActionMask(held));
  run.frames.resize(run.frames.size() + 10 * kReplayCheckFrames, ActionMask(HeldActions{}));
  SetScriptNote(run, "Timestamp", "64632686400");
  RunOutcome whole;
  ASSERT_TRUE(ResimulateStoredRun(run, whole));
  ASSERT_GT(whole.level, 1) << "level 1's input took its exit";
  auto record = std::make_shared<Scores>();
  record->Name = "Ann";
  record->Score = whole.score;
  record->Timestamp = 64632686400;
  ASSERT_TRUE(plat::MakeFolder(ReplayFolderName));
  std::string text;
  for (const std::string& line : InputScriptLines(run, GameActionLetters)) text += line + "\r\n";
  harness::WriteFile(ReplayFileName(*record), text);
  LocalScores = {record};
  MakeScoreDisplay();
  SelectionIndex = 1001;

  StartGameHeadless(3);   // the live game as a demo left it
  BackdropTarget[0] = 0.2f, BackdropTarget[1] = 0.4f, BackdropTarget[2] = 0.6f;
  plat::SeedRandom(7);
  const int firstRandom = plat::RandomInt(0, 1 << 30);
  plat::SeedRandom(7);
  TitleState title;
  int frames = 0;
  for (; frames < 100 && VerdictOf(*record) != ReplayVerdict::Watchable; ++frames) {
    plat::ClearScreen();
    DrawScoreTable(LocalScores, 860, 415, 0, 0, 0, true);
    plat::PresentFrame();
    EXPECT_EQ(title, TitleState{}) << "frame " << frames;
    if (frames == 3) {
      // A demo between two slices.
      StartGameHeadless(2);
      for (int f = 0; f < 50; ++f) StepPlay(HeldActions{});
      title = TitleState{};
    }
  }
  EXPECT_EQ(VerdictOf(*record), ReplayVerdict::Watchable);
  EXPECT_GE(frames, 10) << "a frame re-simulates at most its slice";
  EXPECT_EQ(plat::RandomInt(0, 1 << 30), firstRandom) << "the check drew no random number";
}

}  // namespace
