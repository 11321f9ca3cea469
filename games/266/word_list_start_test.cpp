// The program started with its word list missing, damaged and whole: a game
// that asks for the list and cannot have it says so in the log, as a notice
// and on its title, starts nothing when asked to, and ends cleanly; with the
// list it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/game_words.h"
#include "display/frame.h"
#include "display/notices.h"
#include "game.h"
#include "platform/input/key_codes.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"
#include "util/game_identity.h"
#include "words/word_service.h"

namespace fs = std::filesystem;

namespace {
int CountLines(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

bool NoticeShown(const std::string& text) {
  return std::any_of(NoticeList.begin(), NoticeList.end(), [&](const ment& m) { return m.txt == text; });
}

struct Case {
  const char* what;
  const char* content;   // nullptr: the file removed
  const char* logLine;
  const char* notice;
  const char* title;
};
}  // namespace

TEST(WordListStart, AMissingOrDamagedListIsRefusedAndTheGameCannotStart) {
  const Case cases[] = {
      {"missing", nullptr, "\tCommon/words.dat cannot be used, it is missing: the game cannot start",
       "Word List Missing", "Cannot Start: Word List Missing"},
      {"not a word list", "a plain text file\n",
       "\tCommon/words.dat cannot be used, not a word list (no TSWORDS2 header): the game cannot start",
       "Word List Damaged", "Cannot Start: Word List Damaged"},
      {"damaged", "TSWORDS2 and then nothing that adds up",
       "\tCommon/words.dat cannot be used, damaged (its checksum does not match): the game cannot start",
       "Word List Damaged", "Cannot Start: Word List Damaged"},
  };
  for (const Case& c : cases) {
    harness::ProgramRun p;
    const std::string file = p.run.Files() + "Common/words.dat";
    if (c.content) harness::WriteFile(file, c.content);
    else fs::remove(file);
    bool noticed = false, listLoaded = true;
    std::string title;
    int pauseSeen = 0;
    // Start pressed twice on the title, then Escape to the farewell.
    p.player.holds = {{vk::Z, 60, 64}, {vk::Enter, 80, 84}, {vk::Z, 100, 104}, {vk::Escape, 160, 162}};
    p.player.actions.push_back({10, [&] {
                                  noticed = NoticeShown(c.notice);
                                  listLoaded = words::Words() != nullptr;
                                  title = GameCannotStart();
                                }});
    // Asked to start, the title starts no game: none runs, and none is
    // turned away once started either.
    bool turnedAway = false;
    for (int f : {70, 90, 110, 130})
      p.player.actions.push_back({f, [&] {
                                    pauseSeen += PauseState;
                                    turnedAway = turnedAway || NoticeShown("Can't start the game: no word list");
                                  }});
    ASSERT_TRUE(p.Start()) << c.what;
    EXPECT_EQ(p.run.exitCode, 0) << c.what;
    EXPECT_TRUE(noticed) << c.what;
    EXPECT_FALSE(listLoaded) << c.what;
    EXPECT_EQ(title, c.title) << c.what;
    EXPECT_EQ(pauseSeen, 0) << c.what << ": a game started";
    EXPECT_FALSE(turnedAway) << c.what << ": a game started";
    const auto log = p.run.Log();
    EXPECT_EQ(CountLines(log, c.logLine), 1) << c.what;
    EXPECT_EQ(CountLines(log, "Round Begins"), 0) << c.what;
  }
}

TEST(WordListStart, AWholeListIsLoadedOnceAndTheGamePlays) {
  harness::ProgramRun p;
  bool listLoaded = false, playing = false;
  std::string title = "unset";
  p.player.holds = {{vk::Z, 60, 64}};
  p.player.actions.push_back({10, [&] {
                                listLoaded = words::Words() != nullptr && words::Words()->IsWord("letter");
                                title = GameCannotStart();
                              }});
  // In the round: a letter typed, then the pause menu's "Quit" ends it.
  harness::GameEnd end;
  int roundFrame = -1;
  harness::SetScript(p.run.mode, [&](int frame) {
    p.player.Step(frame);
    if (roundFrame < 0 && PauseState == 1 && RoundFrame > 0) roundFrame = frame;
    if (roundFrame >= 0 && frame == roundFrame + 20) playing = RoundState == RoundEnd::None && !Rack.empty();
    if (roundFrame >= 0 && frame > roundFrame + 30) end.Step(frame);
  });
  ASSERT_TRUE(p.run.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  EXPECT_TRUE(listLoaded);
  EXPECT_EQ(title, "");
  EXPECT_TRUE(playing) << "the round ran with letters on its rack";
  const auto log = p.run.Log();
  EXPECT_EQ(CountLines(log, "Round Begins"), 1);
  for (const std::string& line : log) EXPECT_EQ(line.find("words.dat"), std::string::npos) << line;
}
