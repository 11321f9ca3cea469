// The name entry after a game, and the score record it leads to, under
// scripted input on a headless display.
#include "screens/name_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game.h"
#include "platform/input/key_codes.h"
#include "platform/testing/testing.h"
#include "screens/finished_game.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "tests/harness.h"

namespace {

// The platform already drops typed codes above 255; the entry refuses them
// too, whatever the platform hands it.
TEST(NameAcceptsChar, OnlyWhatTheScoreFileKeeps) {
  const std::pair<int, bool> cases[] = {{0, false},   {10, false},  {31, false},  {32, true},   {'A', true},
                                        {'|', false}, {127, true},  {255, true},  {256, false}, {0x3A9, false},
                                        {-1, false},  {-124, false}};
  for (const auto& [code, accepted] : cases) EXPECT_EQ(NameAcceptsChar(code), accepted) << code;
}

class NameEntry : public harness::HeadlessDisplay {
 protected:
  void SetUp() override {
    harness::SetScript(mode, [this](int frame) { Pump(frame); });
    HeadlessDisplay::SetUp();
    if (HasFatalFailure()) return;
    folder = harness::MakeTempFolder();
    ASSERT_TRUE(plat::ChangeDir(folder));
  }

  // Runs each frame's actions once, at the first input pump of that frame,
  // and notes the name as each frame begins; everyPump runs at every pump,
  // also in the waits that show no frame.
  void Pump(int frame) {
    if (everyPump) everyPump();
    if (frame == lastFrame) return;
    lastFrame = frame;
    names.push_back(PlayerName);
    auto it = at.find(frame);
    if (it != at.end()) it->second();
    // An entry that would not end is ended by every confirming input in
    // turn, so a fault shows as a wrong result instead of a hang.
    if (frame - base > 100) {
      Set(vk::Enter, frame % 2 == 0);
      Set(vk::Escape, frame % 2 == 0);
      Set(1, frame % 2 == 0);
    }
  }

 public:
  // Frames count from Begin().
  void Begin() {
    at.clear();
    names.clear();
    base = plat::TestFramesPresented();
    lastFrame = base;
  }
  void Type(int frame, const std::vector<int>& codes) {
    Then(frame, [codes] {
      for (int c : codes) plat::TestTypeChar(c);
    });
  }
  // A press of key (1: the left mouse button) at frame, let go the frame after.
  void Press(int frame, int key) {
    Then(frame, [key] { Set(key, true); });
    Then(frame + 1, [key] { Set(key, false); });
  }
  void Then(int frame, std::function<void()> action) {
    auto& slot = at[base + frame];
    slot = [first = slot, action] {
      if (first) first();
      action();
    };
  }
  static void Set(int key, bool down) {
    if (key == 1) plat::TestSetMouseButton(1, down);
    else plat::TestSetKey(key, down);
  }
  // Runs the entry; the number of frames it showed.
  int Entry() {
    EnterName();
    return plat::TestFramesPresented() - base;
  }

  std::map<int, std::function<void()>> at;
  std::function<void()> everyPump;
  std::vector<std::string> names;
  int base = 0, lastFrame = -1;
  std::string folder;
};

TEST_F(NameEntry, TypedCharactersArriveOnePerFrame) {
  Begin();
  PlayerName = "";
  Type(2, {'B', 'o', 'b'});
  Press(8, vk::Enter);
  Entry();
  EXPECT_EQ(PlayerName, "Bob");
  // The names seen as frames 3, 4 and 5 begin: one character more each.
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(names[2], "B");
  EXPECT_EQ(names[3], "Bo");
  EXPECT_EQ(names[4], "Bob");
}

TEST_F(NameEntry, EditsAndConfirms) {
  struct Case {
    const char* what;
    std::string start;
    std::function<void(NameEntry&)> script;
    std::string expected;
  };
  const Case cases[] = {
      {"Return at once keeps the offered name", "Ann", [](NameEntry& t) { t.Press(1, vk::Enter); }, "Ann"},
      {"Escape confirms", "Ann", [](NameEntry& t) { t.Type(1, {'e'}); t.Press(3, vk::Escape); }, "Anne"},
      {"a left click confirms", "Ann", [](NameEntry& t) { t.Type(1, {'a'}); t.Press(3, 1); }, "Anna"},
      {"Backspace removes the last character", "Ann", [](NameEntry& t) { t.Press(1, vk::Backspace); t.Press(3, vk::Enter); }, "An"},
      {"Backspace on an empty name does nothing", "A",
       [](NameEntry& t) {
         t.Press(1, vk::Backspace);
         t.Press(3, vk::Backspace);
         t.Press(5, vk::Backspace);
         t.Type(7, {'C'});
         t.Press(9, vk::Enter);
       },
       "C"},
      {"a name may be confirmed empty", "Al",
       [](NameEntry& t) {
         t.Press(1, vk::Backspace);
         t.Press(3, vk::Backspace);
         t.Press(5, vk::Enter);
       },
       ""},
      // Only what the score file keeps: control codes, codes above 255 and
      // the field separator would corrupt or drop the record.
      {"refused characters", "",
       [](NameEntry& t) {
         t.Type(1, {'a', 10, 31, '|', 0x3A9, 0x100, 255, ' ', 233, 127, 'z'});
         t.Press(20, vk::Enter);
       },
       std::string("a\xFF \xE9\x7Fz")},
  };
  for (const Case& c : cases) {
    Begin();
    PlayerName = c.start;
    c.script(*this);
    const int frames = Entry();
    EXPECT_EQ(PlayerName, c.expected) << c.what;
    EXPECT_LT(frames, 40) << c.what << ": confirmed by the script's input";
  }
}

TEST_F(NameEntry, HeldConfirmKeysAndPendingPressesDoNotCarryIn) {
  // Left over from the game: confirming inputs still held, a character queued.
  for (int held : {vk::Escape, 1, vk::Enter}) {
    Begin();
    PlayerName = "Ann";
    Set(held, true);
    plat::TestTypeChar('x');
    // Let go 200 ms into the entry's opening wait, which shows no frame.
    const uint32_t start = plat::Millis();
    bool released = false;
    everyPump = [&] {
      if (!released && plat::Millis() - start > 200) {
        Set(held, false);
        released = true;
      }
    };
    Type(2, {'e'});
    Press(4, vk::Enter);
    Entry();
    everyPump = nullptr;
    EXPECT_TRUE(released) << held;
    EXPECT_EQ(PlayerName, "Anne") << held << ": neither the held input nor the queued x may act on the entry";
  }
}

TEST_F(NameEntry, TheConfirmingKeyIsLetGoBeforeItReturns) {
  Begin();
  PlayerName = "Ann";
  Then(1, [] { plat::TestSetKey(vk::Escape, true); });
  // Held 300 ms after the entry closed its last frame.
  uint32_t closedAt = 0;
  bool released = false;
  everyPump = [&] {
    if (plat::TestFramesPresented() >= base + 2 && closedAt == 0) closedAt = plat::Millis();
    if (closedAt && !released && plat::Millis() - closedAt > 300) {
      plat::TestSetKey(vk::Escape, false);
      released = true;
    }
  };
  Entry();
  everyPump = nullptr;
  EXPECT_TRUE(released);
  EXPECT_FALSE(plat::KeyDown(vk::Escape));
}

TEST_F(NameEntry, AFinishedGameLeavesASavedRecord) {
  MakeScoreTables();
  CurrentScore = 4321;
  CurrentBadges = 5;
  CurrentLevel = 2;
  CurrentGameMode = 1;
  CurrentGameFlags = 3;
  CurrentBest.assign(31, 0);
  for (int i = 1; i <= 30; ++i) CurrentBest[static_cast<size_t>(i)] = 100 + i;
  auto older = std::make_shared<Scores>();
  older->Name = "Old";
  older->Timestamp = 1;
  LocalScores.push_back(older);
  for (int quit : {1, 0}) {
    Begin();
    PlayerName = "Ann";
    Type(1, {quit ? 'Q' : 'E'});
    Press(3, vk::Enter);
    const int64_t before = MakeTimestamp();
    RecordFinishedGame(quit);
    const int64_t after = MakeTimestamp();
    ASSERT_EQ(LocalScores.size(), quit ? 2u : 3u);
    // Both games may end within one second; equal timestamps keep list order.
    const std::string name = quit ? "AnnQ" : "AnnE";
    const Scores* found = nullptr;
    for (const auto& record : LocalScores)
      if (record->Name == name) found = record.get();
    ASSERT_NE(found, nullptr) << name;
    const Scores& r = *found;
    EXPECT_EQ(r.Score, 4321);
    EXPECT_EQ(r.Badges, 5);
    EXPECT_EQ(r.Level, 2);
    EXPECT_EQ(r.GameMode, 1);
    EXPECT_EQ(r.GameFlags, 3);
    EXPECT_EQ(r.Quit, quit);
    EXPECT_EQ(r.Best[0], 0);
    EXPECT_EQ(r.Best[1], 101);
    EXPECT_EQ(r.Best[30], 130);
    EXPECT_GE(r.Timestamp, before);
    EXPECT_LE(r.Timestamp, after);
    EXPECT_EQ(LocalScores.back()->Name, "Old");
  }
  // Already on disk, before any farewell: a fresh start reads both games.
  const std::vector<std::string> lines = harness::ReadLines(folder + ScoreFileName);
  EXPECT_EQ(lines.size(), 4u);
  MakeScoreTables();
  LoadScores();
  ASSERT_EQ(LocalScores.size(), 3u);
  EXPECT_EQ(LocalScores[2]->Name, "Old");
  EXPECT_EQ(LocalScores[0]->Quit + LocalScores[1]->Quit, 1);
  EXPECT_EQ(LocalScores[0]->Best[30], 130);
}

}  // namespace
