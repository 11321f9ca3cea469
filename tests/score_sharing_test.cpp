// The score file as the player arranges it and as several copies of the
// program share it: no copy's save loses another's records, a frozen file or
// a link is honoured, a file too large to read is never written over, and a
// save that fails says so and keeps the record for the next one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "display/notices.h"
#include "game.h"
#include "platform/platform.h"
#include "scores/replay_file.h"
#include "scores/score_table.h"
#include "scores/scramble.h"
#include "display/save_reports.h"
#include "tests/harness.h"
#include "util/debug_log.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<Scores> Record(int64_t score, const std::string& name, int64_t timestamp) {
  auto r = std::make_shared<Scores>();
  r->Score = score;
  r->Name = name;
  r->Timestamp = timestamp;
  return r;
}

std::vector<std::string> Names(const ScoresList& list) {
  std::vector<std::string> names;
  for (const auto& r : list) names.push_back(r->Name);
  std::sort(names.begin(), names.end());
  return names;
}

// One running copy of the program: its own list and what it last saw of the
// file. Only one copy's state is live in the program's tables at a time.
struct Copy {
  ScoresList list;
  ScoreKeys seen;
};

class ScoreSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = harness::MakeTempFolder();
    ASSERT_TRUE(plat::ChangeDir(folder));
    MakeGameTables();
    MakeScoreTables();
    DeriveScrambleKey();
    MakeNoticeLists();
    OpenDebugLog(folder + "Debug.txt");
  }
  void TearDown() override { CloseDebugLog(); }

  // Starts a copy: it reads the file as the program does at start-up.
  Copy Start() {
    MakeScoreTables();
    LoadScores();
    return Copy{LocalScores, ScoreFileRecords};
  }
  // Runs one step as the copy, with its state live.
  template <typename Step>
  auto As(Copy& copy, Step step) {
    LocalScores = copy.list;
    ScoreFileRecords = copy.seen;
    auto result = step();
    copy.list = LocalScores;
    copy.seen = ScoreFileRecords;
    return result;
  }
  std::vector<std::string> InFile() { return Names(Start().list); }
  std::vector<std::string> Log() {
    CloseDebugLog();
    std::vector<std::string> lines = harness::ReadLines(folder + "Debug.txt");
    OpenDebugLog(folder + "Debug.txt.2");
    return lines;
  }

  std::string folder;
};

using Names_ = std::vector<std::string>;

// The player starts the game twice: each copy's save keeps what the other
// saved, both tables show everything, and what a copy pruned stays pruned.
TEST_F(ScoreSharing, TwoCopiesOnOneFileKeepEachOthersRecords) {
  LocalScores = {Record(5, "Old", 100), Record(6, "Older", 50)};
  ASSERT_TRUE(SaveScores());
  Copy a = Start(), b = Start();

  ASSERT_TRUE(As(a, [] { LocalScores.push_back(Record(1, "A1", 200)); return SaveScores(); }));
  ASSERT_TRUE(As(b, [] { LocalScores.push_back(Record(2, "B1", 300)); return SaveScores(); }));
  EXPECT_EQ(InFile(), (Names_{"A1", "B1", "Old", "Older"}));
  EXPECT_EQ(Names(b.list), (Names_{"A1", "B1", "Old", "Older"})) << "B's table shows A's game";

  // A prunes "Older" (the display drops old records); B, which still holds
  // it, saves after: it stays gone. B drops "Old", A saves: gone too.
  ASSERT_TRUE(As(a, [] {
    LocalScores.erase(std::remove_if(LocalScores.begin(), LocalScores.end(),
                                     [](const auto& r) { return r->Name == "Older"; }),
                      LocalScores.end());
    return SaveScores();
  }));
  ASSERT_TRUE(As(b, [] {
    LocalScores.erase(std::remove_if(LocalScores.begin(), LocalScores.end(),
                                     [](const auto& r) { return r->Name == "Old"; }),
                      LocalScores.end());
    LocalScores.push_back(Record(3, "B2", 400));
    return SaveScores();
  }));
  ASSERT_TRUE(As(a, [] { LocalScores.push_back(Record(4, "A2", 500)); return SaveScores(); }));
  EXPECT_EQ(InFile(), (Names_{"A1", "A2", "B1", "B2"}));
  EXPECT_EQ(Names(a.list), (Names_{"A1", "A2", "B1", "B2"}));

  // The same record line is the same record: added by both, kept once.
  ASSERT_TRUE(As(a, [] { LocalScores.push_back(Record(7, "Same", 600)); return SaveScores(); }));
  ASSERT_TRUE(As(b, [] { LocalScores.push_back(Record(7, "Same", 600)); return SaveScores(); }));
  EXPECT_EQ(InFile(), (Names_{"A1", "A2", "B1", "B2", "Same"}));
  EXPECT_EQ(harness::ReadLines(folder + ScoreFileName).size(), 6u);
}

// A player freezes the table by taking its write permission away: no save
// replaces it, even as root, and the failure is logged and shown.
TEST_F(ScoreSharing, AScoreFileWithoutWritePermissionIsLeftAsItIs) {
  LocalScores = {Record(5, "Frozen", 100)};
  ASSERT_TRUE(SaveScores());
  const std::string frozen = harness::ReadFile(folder + ScoreFileName);
  ASSERT_EQ(::chmod((folder + ScoreFileName).c_str(), 0444), 0);

  LocalScores.push_back(Record(6, "New", 200));
  EXPECT_FALSE(SaveScoresAndReport());
  EXPECT_EQ(harness::ReadFile(folder + ScoreFileName), frozen);
  struct stat st{};
  ASSERT_EQ(::stat((folder + ScoreFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(Names(LocalScores), (Names_{"Frozen", "New"})) << "the new record stays on the page";
  ASSERT_EQ(NoticeList.size(), 1u);
  EXPECT_EQ(NoticeList.front().txt, "Scores Not Saved");
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "\tScores Not Saved : " + folder + ScoreFileName + " : read-only, left as it is");
}

// A score file kept in a synced folder through a link: the link stays and
// its target gets the new table, written beside the target.
TEST_F(ScoreSharing, ALinkedScoreFileIsWrittenThroughTheLink) {
  fs::create_directory(folder + "synced");
  LocalScores = {Record(5, "Before", 100)};
  ASSERT_TRUE(SaveScores());
  fs::rename(folder + ScoreFileName, folder + "synced/table.dat");
  ASSERT_EQ(::chmod((folder + "synced/table.dat").c_str(), 0640), 0);
  fs::create_symlink("synced/table.dat", folder + ScoreFileName);

  Copy copy = Start();
  EXPECT_EQ(Names(copy.list), (Names_{"Before"}));
  ASSERT_TRUE(As(copy, [] { LocalScores.push_back(Record(6, "After", 200)); return SaveScores(); }));
  EXPECT_TRUE(fs::is_symlink(folder + ScoreFileName));
  EXPECT_EQ(fs::read_symlink(folder + ScoreFileName), "synced/table.dat");
  EXPECT_EQ(InFile(), (Names_{"After", "Before"}));
  struct stat st{};
  ASSERT_EQ(::stat((folder + "synced/table.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the target keeps its permissions";
  for (const std::string& in : {folder, folder + "synced/"})
    for (const auto& entry : fs::directory_iterator(in))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// A runaway file (once cut at 64 MB and rewritten without its best records):
// refused at start-up and at every save, logged, never written over.
TEST_F(ScoreSharing, AFileTooLargeToReadIsRefusedAndNeverWrittenOver) {
  LocalScores = {Record(5, "Kept", 100)};
  ASSERT_TRUE(SaveScores());
  std::string bytes = harness::ReadFile(folder + ScoreFileName);
  bytes += std::string(kMaxScoreFileBytes, '\n');
  harness::WriteFile(folder + ScoreFileName, bytes);

  MakeScoreTables();
  const plat::FileResult loaded = LoadScores();
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(LocalScores.empty());
  LocalScores.push_back(Record(6, "New", 200));
  EXPECT_FALSE(SaveScoresAndReport());
  EXPECT_EQ(harness::ReadFile(folder + ScoreFileName), bytes);
  EXPECT_EQ(Names(LocalScores), (Names_{"New"}));
  ASSERT_EQ(NoticeList.size(), 1u);
  EXPECT_EQ(NoticeList.front().txt, "Scores Not Saved");
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 2u);
  const std::string size = std::to_string(bytes.size());
  EXPECT_EQ(log[0], "\tScores Not Read : " + folder + ScoreFileName + " : too large to read: " + size +
                        " bytes, at most " + std::to_string(kMaxScoreFileBytes));
  EXPECT_EQ(log[1].rfind("\tScores Not Saved : " + folder + ScoreFileName + " : not written over", 0), 0u)
      << log[1];
}

// A full disk: the save fails, says so once in the log and once on screen,
// the record stays on the page, and the next save that can writes it.
TEST_F(ScoreSharing, AFailedSaveKeepsTheRecordForTheNextSave) {
  LocalScores = {Record(5, "Saved", 100)};
  ASSERT_TRUE(SaveScores());
  const std::string before = harness::ReadFile(folder + ScoreFileName);
  LocalScores.push_back(Record(6, "Waiting", 200));
  {
    harness::DiskFull full(100);
    EXPECT_FALSE(SaveScoresAndReport());
  }
  EXPECT_EQ(harness::ReadFile(folder + ScoreFileName), before);
  EXPECT_EQ(Names(LocalScores), (Names_{"Saved", "Waiting"}));
  ASSERT_EQ(NoticeList.size(), 1u);
  EXPECT_EQ(NoticeList.front().txt, "Scores Not Saved");
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "\tScores Not Saved : " + folder + ScoreFileName + " : writing failed: File too large");

  EXPECT_TRUE(SaveScoresAndReport());
  EXPECT_EQ(InFile(), (Names_{"Saved", "Waiting"}));
  EXPECT_EQ(NoticeList.size(), 1u) << "a save that works shows nothing";
}

// Two copies end a game in the same second, a third game follows in that
// second, a fourth ends in a second a replay-less record holds and a game
// without frames ends after them: every record finds its own replay (or
// none), none is written over, the score file keeps its lines as an older
// program reads them, and a pruned record's replay goes with it, never
// another's.
TEST_F(ScoreSharing, GamesEndingInOneSecondEachKeepTheirOwnReplay) {
  constexpr int64_t T = 64632686400;
  ASSERT_TRUE(plat::MakeFolder(ReplayFolderName));
  LocalScores = {Record(1, "Quitter", T + 2)};   // a game with no frames: no replay
  ASSERT_TRUE(SaveScores());
  Copy a = Start(), b = Start();
  auto game = [](int64_t score, const std::string& name, int64_t second, std::vector<uint32_t> frames) {
    auto record = Record(score, name, second);
    bool saved = true;
    if (frames.empty()) MakeRecordSecondOwn(*record);
    else {
      InputScript run;
      run.frames = std::move(frames);
      saved = SaveRecordReplay(*record, run);
    }
    LocalScores.push_back(record);
    return saved && SaveScores();
  };
  const std::map<std::string, std::vector<uint32_t>> frames = {
      {"Ann", {1, 1, 2}}, {"Bob", {4, 4, 8, 8, 8}}, {"Cid", {2}}, {"Dan", {8, 1}}};
  ASSERT_TRUE(As(a, [&] { return game(10, "Ann", T, frames.at("Ann")); }));
  const std::string annsFile = harness::ReadFile(folder + ReplayFolderName + std::to_string(T) + ".keys");
  ASSERT_TRUE(As(b, [&] { return game(20, "Bob", T, frames.at("Bob")); }));
  ASSERT_TRUE(As(a, [&] { return game(30, "Cid", T, frames.at("Cid")); }));
  ASSERT_TRUE(As(b, [&] { return game(40, "Dan", T + 2, frames.at("Dan")); }));
  ASSERT_TRUE(As(a, [&] { return game(2, "Late", T, {}); }));
  EXPECT_EQ(harness::ReadFile(folder + ReplayFolderName + std::to_string(T) + ".keys"), annsFile)
      << "a later game wrote over Ann's replay";

  Copy fresh = Start();
  ASSERT_EQ(Names(fresh.list), (Names_{"Ann", "Bob", "Cid", "Dan", "Late", "Quitter"}));
  std::vector<int64_t> seconds;
  for (const auto& record : fresh.list) {
    SCOPED_TRACE(record->Name);
    InputScript run;
    const ReplayState state = LoadRecordReplay(*record, GameActionLetters, run);
    if (frames.count(record->Name) == 0) {
      EXPECT_EQ(state, ReplayState::Missing) << "another game's replay was taken for this one's";
      continue;
    }
    seconds.push_back(record->Timestamp);
    ASSERT_EQ(state, ReplayState::Ready);
    EXPECT_EQ(ScriptNote(run, "Name"), record->Name);
    EXPECT_EQ(run.frames, frames.at(record->Name));
    EXPECT_GE(record->Timestamp, T);
    EXPECT_LE(record->Timestamp, T + 5) << "moved on further than the seconds held";
  }
  std::sort(seconds.begin(), seconds.end());
  EXPECT_EQ(std::adjacent_find(seconds.begin(), seconds.end()), seconds.end()) << "two replays share a second";

  // Bob's record is pruned: his replay goes, the others' stay.
  ScoresList table = fresh.list;
  auto bob = std::find_if(table.begin(), table.end(), [](const auto& r) { return r->Name == "Bob"; });
  const std::string bobsFile = ReplayFileName(**bob);
  const auto pruned = *bob;
  table.erase(bob);
  DeleteRecordReplay(*pruned, table);
  EXPECT_FALSE(plat::FileExists(bobsFile));
  for (const auto& record : table) {
    InputScript run;
    if (frames.count(record->Name) == 0) continue;
    EXPECT_EQ(LoadRecordReplay(*record, GameActionLetters, run), ReplayState::Ready) << record->Name;
  }

  // Two records an earlier version saved in one second share one file: it
  // stays while either is in the table and goes with the last.
  const auto first = Record(5, "Dee", T + 50), second = Record(6, "Eve", T + 50);
  harness::WriteFile(folder + ReplayFileName(*first), "# Timestamp: " + std::to_string(T + 50) + "\r\n1 R\r\n");
  table = {first, second};
  table.erase(table.begin());
  DeleteRecordReplay(*first, table);
  EXPECT_TRUE(plat::FileExists(ReplayFileName(*second))) << "pruning Dee took Eve's replay";
  table.clear();
  DeleteRecordReplay(*second, table);
  EXPECT_FALSE(plat::FileExists(ReplayFileName(*second)));
}

}  // namespace
