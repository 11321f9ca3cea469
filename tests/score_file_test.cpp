// The local score table's file: what SaveScores writes, what LoadScores
// takes back, and what a damaged or half-written file leaves.
#include "scores/score_table.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "game.h"
#include "platform/platform.h"
#include "scores/scramble.h"
#include "tests/harness.h"

namespace {

std::shared_ptr<Scores> Record(int64_t score, const std::string& name, int64_t timestamp) {
  auto r = std::make_shared<Scores>();
  r->Score = score;
  r->Name = name;
  r->Timestamp = timestamp;
  return r;
}

// Each test in a folder of its own, as the game's folder is after start-up.
class ScoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = harness::MakeTempFolder();
    ASSERT_TRUE(plat::ChangeDir(folder));
    MakeGameTables();
    MakeScoreTables();
    DeriveScrambleKey();
  }
  // The program starting again: fresh tables, then the file.
  void Reload() {
    MakeScoreTables();
    LoadScores();
  }
  std::vector<std::string> Lines() { return harness::ReadLines(folder + ScoreFileName); }
  void WriteLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    harness::WriteFile(folder + ScoreFileName, bytes);
  }
  std::string folder;
};

void ExpectSame(const Scores& got, const Scores& want, const std::string& what) {
  EXPECT_EQ(got.Score, want.Score) << what;
  EXPECT_EQ(got.Name, want.Name) << what;
  EXPECT_EQ(got.Badges, want.Badges) << what;
  EXPECT_EQ(got.Timestamp, want.Timestamp) << what;
  EXPECT_EQ(got.Level, want.Level) << what;
  EXPECT_EQ(got.GameMode, want.GameMode) << what;
  EXPECT_EQ(got.GameFlags, want.GameFlags) << what;
  EXPECT_EQ(got.Quit, want.Quit) << what;
  EXPECT_EQ(got.Best, want.Best) << what;
}

TEST(ScoresRecord, NewestFirstAndStable) {
  Scores a;
  EXPECT_EQ(a.Best.size(), 31u);
  EXPECT_EQ(a.Compare(nullptr), 1);
  ScoresList list;
  const int64_t stamps[] = {5, 9, 5, 1, 9, 7, 5};
  for (size_t i = 0; i < std::size(stamps); ++i) list.push_back(Record(static_cast<int64_t>(i), "", stamps[i]));
  SortScores(list);
  std::vector<int64_t> order;
  for (const auto& r : list) order.push_back(r->Score);   // Score holds the original position
  EXPECT_EQ(order, (std::vector<int64_t>{1, 4, 5, 0, 2, 6, 3}));
  // The difference is taken in 32 bits: apart by 2^32 seconds compares equal.
  EXPECT_EQ(Record(0, "", 0)->Compare(Record(0, "", int64_t{1} << 32).get()), 0);
  EXPECT_EQ(Record(0, "", 10)->Compare(Record(0, "", 3).get()), -7);
}

TEST_F(ScoreFile, RecordLineShape) {
  auto r = Record(1200, "Ann", 64632686400);
  std::string expected = "1200|Ann|0|64632686400|0|0|0|0" + RecordMarker + "0";
  for (int i = 2; i <= 30; ++i) expected += "|0";
  EXPECT_EQ(RecordLine(*r), expected);
  EXPECT_EQ(RecordMarker.size(), 13u);
  EXPECT_EQ(RecordMarker.find('|'), std::string::npos);
}

TEST_F(ScoreFile, SaveAndLoadKeepEveryField) {
  OnlineUser = "ann";
  OnlinePassword = "secret";
  auto full = Record(-98765432109, "  Ann Lee \t", 64632686400);
  full->Badges = 0xFFFF;
  full->Level = 3;
  full->GameMode = 2;
  full->GameFlags = 5;
  full->Quit = 1;
  for (int i = 1; i <= 30; ++i) full->Best[static_cast<size_t>(i)] = i * 1000 + i;
  auto negative = Record(5, "Bo", 64632686401);
  negative->Badges = -6;
  negative->Level = -7;
  negative->GameMode = -8;
  negative->GameFlags = -9;
  negative->Quit = -1;
  negative->Best[30] = -1;
  negative->Best[1] = -2147483647;
  auto latin = Record(9223372036854775807, "Jos\xE9 \xFF~", 1);
  LocalScores = {full, latin, negative};
  ASSERT_TRUE(SaveScores());

  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Unscramble(lines[0], GameKey), "ann|secret");
  // Newest first, each line a record line under the default key.
  EXPECT_EQ(Unscramble(lines[1], ""), RecordLine(*negative));
  EXPECT_EQ(Unscramble(lines[2], ""), RecordLine(*full));
  EXPECT_EQ(Unscramble(lines[3], ""), RecordLine(*latin));
  const std::string bytes = harness::ReadFile(folder + ScoreFileName);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(bytes.find('\n'), lines[0].size() + 1) << "CR LF line ends";

  Reload();
  EXPECT_EQ(OnlineUser, "ann");
  EXPECT_EQ(OnlinePassword, "secret");
  EXPECT_EQ(PlayerName, "Bo") << "the newest record's name";
  ASSERT_EQ(LocalScores.size(), 3u);
  full->Name = "Ann Lee";   // trimmed
  // Numbers other than Score come back as absolute values.
  negative->Badges = 6;
  negative->Level = 7;
  negative->GameMode = 8;
  negative->GameFlags = 9;
  negative->Quit = 1;
  negative->Best[30] = 1;
  negative->Best[1] = 2147483647;
  ExpectSame(*LocalScores[0], *negative, "negative");
  ExpectSame(*LocalScores[1], *full, "full");
  ExpectSame(*LocalScores[2], *latin, "latin");
}

TEST_F(ScoreFile, DamagedLinesAreSkippedAndTheRestLoad) {
  LocalScores = {Record(30, "Cy", 300), Record(20, "Bo", 200), Record(10, "Al", 100)};
  ASSERT_TRUE(SaveScores());
  const std::vector<std::string> good = Lines();
  ASSERT_EQ(good.size(), 4u);
  std::string edited = good[1];
  edited[7] = edited[7] == 'A' ? 'B' : 'A';
  std::string lower = good[1];
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Case {
    const char* what;
    std::string line;   // replaces the newest record's line
  };
  const Case cases[] = {
      {"a hand-edited digit", edited},
      {"cut short", good[1].substr(0, good[1].size() / 2)},
      {"lower-case digits", lower},
      {"plain text", "1200|Cheat|0|99999999999999"},
      {"empty", ""},
      {"a scrambled line without a field separator", Scramble("just words", "")},
  };
  for (const Case& c : cases) {
    WriteLines({good[0], c.line, good[2], good[3]});
    Reload();
    ASSERT_EQ(LocalScores.size(), 2u) << c.what;
    EXPECT_EQ(LocalScores[0]->Name, "Bo") << c.what;
    EXPECT_EQ(LocalScores[1]->Name, "Al") << c.what;
    EXPECT_EQ(PlayerName, "Bo") << c.what << ": the first record that loads names the player";
  }
  // A file whose last line was cut off by a crash mid-write.
  harness::WriteFile(folder + ScoreFileName, good[0] + "\r\n" + good[1] + "\r\n" + good[2].substr(0, 30));
  Reload();
  ASSERT_EQ(LocalScores.size(), 1u);
  EXPECT_EQ(LocalScores[0]->Name, "Cy");
}

TEST_F(ScoreFile, AccountLine) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string user, password;
  };
  const Case cases[] = {
      {"empty file", "", "XXX", "XXX"},
      {"damaged account", "0123456789ABCDEF0123456789ABCDEF\r\n", "XXX", "XXX"},
      {"account under the default key", Scramble("a|b", "") + "\r\n", "XXX", "XXX"},
      {"no password", Scramble("ann|", GameKey), "ann", ""},
      {"an empty account", Scramble("|", GameKey), "", ""},
  };
  for (const Case& c : cases) {
    harness::WriteFile(folder + ScoreFileName, c.bytes);
    MakeScoreTables();
    PlayerName = "Zed";
    LoadScores();
    EXPECT_EQ(OnlineUser, c.user) << c.what;
    EXPECT_EQ(OnlinePassword, c.password) << c.what;
    EXPECT_TRUE(LocalScores.empty()) << c.what;
    EXPECT_EQ(PlayerName, "Zed") << c.what << ": no record, no new name";
  }
}

// A file written by hand or by an older program need not be in order.
TEST_F(ScoreFile, ALoadedTableIsNewestFirstAndTheFirstLineNamesThePlayer) {
  WriteLines({Scramble("|", GameKey), Scramble(RecordLine(*Record(1, "Old", 100)), ""),
              Scramble(RecordLine(*Record(2, "New", 300)), ""), Scramble(RecordLine(*Record(3, "Mid", 200)), "")});
  Reload();
  ASSERT_EQ(LocalScores.size(), 3u);
  EXPECT_EQ(LocalScores[0]->Name, "New");
  EXPECT_EQ(LocalScores[1]->Name, "Mid");
  EXPECT_EQ(LocalScores[2]->Name, "Old");
  EXPECT_EQ(PlayerName, "Old");
}

TEST_F(ScoreFile, MissingFileChangesNothing) {
  LocalScores = {Record(1, "Al", 1)};
  PlayerName = "Zed";
  OnlineUser = "u";
  LoadScores();
  EXPECT_EQ(LocalScores.size(), 1u);
  EXPECT_EQ(PlayerName, "Zed");
  EXPECT_EQ(OnlineUser, "u");
}

TEST_F(ScoreFile, FieldQuirksOfTheReader) {
  struct Case {
    const char* what;
    std::string line;     // unscrambled; scrambled unless it is two characters or fewer
    int64_t score;
    std::string name;
    int32_t badges, quit, best1, best2;
  };
  const Case cases[] = {
      // The name is cut at a "|" it holds, and the fields after it shift.
      {"bar in the name", "7|An|n|3|100|0|0|0|1" + RecordMarker + "4", 7, "An", 0, 0, 4, 4},
      {"no marker: no values", "7|Al|3|100|0|0|0|1", 7, "Al", 3, 1, 0, 0},
      {"missing fields read 0", "7|Al", 7, "Al", 0, 0, 0, 0},
      {"numbers as the platform reads them", "  12xy|Al| -3|100|0|0|0|+1" + RecordMarker + "5|-6", 12, "Al", 3, 1, 5, 6},
      {"a short line is taken as it is", "9|", 9, "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string stored = c.line.size() > 2 ? Scramble(c.line, "") : c.line;
    WriteLines({Scramble("|", GameKey), stored});
    Reload();
    ASSERT_EQ(LocalScores.size(), 1u) << c.what;
    const Scores& r = *LocalScores[0];
    EXPECT_EQ(r.Score, c.score) << c.what;
    EXPECT_EQ(r.Name, c.name) << c.what;
    EXPECT_EQ(r.Badges, c.badges) << c.what;
    EXPECT_EQ(r.Quit, c.quit) << c.what;
    EXPECT_EQ(r.Best[1], c.best1) << c.what;
    EXPECT_EQ(r.Best[2], c.best2) << c.what;
  }
}

// A save that stops before its rename (a crash, a killed process, a full
// disk) leaves the previous file whole.
TEST_F(ScoreFile, AnInterruptedSaveKeepsThePreviousFile) {
  LocalScores = {Record(10, "Al", 100), Record(20, "Bo", 200)};
  ASSERT_TRUE(SaveScores());
  const std::string previous = harness::ReadFile(folder + ScoreFileName);

  // Killed after writing part of its temporary file: the stale file is not
  // read, and the next start-up clears it away (with an earlier version's).
  const std::string stale = folder + ScoreFileName + ".tmp.999999999.AbC123";
  harness::WriteFile(stale, previous.substr(0, previous.size() / 3));
  harness::WriteFile(folder + ScoreFileName + ".tmp", previous.substr(0, previous.size() / 2));
  Reload();
  ASSERT_EQ(LocalScores.size(), 2u);
  LocalScores.push_back(Record(30, "Cy", 300));
  ASSERT_TRUE(SaveScores());
  plat::RemoveStaleTemporaries(folder + ScoreFileName);
  EXPECT_FALSE(plat::FileExists(stale));
  EXPECT_FALSE(plat::FileExists(folder + ScoreFileName + ".tmp"));
  Reload();
  EXPECT_EQ(LocalScores.size(), 3u);
  const std::string three = harness::ReadFile(folder + ScoreFileName);

  // A save that cannot write its temporary file reports failure and changes nothing.
  LocalScores.push_back(Record(40, "Di", 400));
  {
    harness::DiskFull full(100);
    EXPECT_FALSE(SaveScores());
  }
  EXPECT_EQ(harness::ReadFile(folder + ScoreFileName), three);
}

}  // namespace
