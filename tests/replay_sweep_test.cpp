// What killed and failed saves leave in replays/ goes at the next start: the
// temporary files of replay saves whose writer has gone, and the replays
// whose record was never saved; never a running copy's, nor any replay when
// the score table could not be read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "scores/replay_file.h"
#include "scores/score_table.h"
#include "scores/scramble.h"
#include "tests/harness.h"

namespace fs = std::filesystem;

namespace {

// A process id that no process has: a child's, once it has ended.
long GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The score file holding one record, stamped 1000, as the program writes it.
void SaveOneRecord(const std::string& gameFolder) {
  MakeGameTables();
  MakeScoreTables();
  DeriveScrambleKey();
  auto record = std::make_shared<Scores>();
  record->Score = 500, record->Name = "Kept", record->Timestamp = 1000;
  LocalScores = {record};
  ScoreFolderEntered = true;
  ASSERT_TRUE(plat::ChangeDir(gameFolder));
  ASSERT_TRUE(SaveScores().ok);
}

TEST(ReplaySweep, StartUpClearsWhatKilledAndFailedSavesLeftUnlessItIsAnotherCopysOrTheTableUnread) {
  enum class Other { None, CopyRunning, TableUnreadable };
  struct Case {
    const char* name;
    Other other;
    bool orphanGoes;
  };
  const Case cases[] = {
      {"alone on the folder", Other::None, true},
      {"another copy runs on the folder", Other::CopyRunning, false},
      {"the score file cannot be read", Other::TableUnreadable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::ProgramRun p;
    const std::string game = p.run.Files() + GameFolder();
    const std::string replays = game + ReplayFolderName;
    fs::remove_all(replays);
    fs::create_directory(replays);
    SaveOneRecord(game);
    if (c.other == Other::TableUnreadable) harness::WriteFile(game + ScoreFileName, std::string(3 << 20, 'x'));
    const std::string killedSave = "2000.keys.tmp." + std::to_string(GonePid()) + ".a1b2c3";
    const std::string runningSave = "3000.keys.tmp.1.d4e5f6";   // pid 1 always runs
    for (const std::string& name : {std::string("1000.keys"), std::string("2000.keys"), std::string("notes.keys"),
                                    killedSave, runningSave})
      harness::WriteFile(replays + name, "# Timestamp: " + name.substr(0, 4) + "\r\n1 R\r\n");

    int other = -1;
    if (c.other == Other::CopyRunning) {
      other = ::open(game.c_str(), O_RDONLY | O_DIRECTORY);
      ASSERT_EQ(::flock(other, LOCK_SH), 0);
    }
    p.player.holds = {{vk::Escape, 10, 12}};
    ASSERT_TRUE(p.Start());
    if (other >= 0) ::close(other);

    EXPECT_FALSE(fs::exists(replays + killedSave)) << "a killed save's temporary";
    EXPECT_TRUE(fs::exists(replays + runningSave)) << "a running save's temporary";
    EXPECT_TRUE(fs::exists(replays + "1000.keys")) << "the record's replay";
    EXPECT_TRUE(fs::exists(replays + "notes.keys")) << "no record's name";
    EXPECT_EQ(fs::exists(replays + "2000.keys"), !c.orphanGoes) << "the replay without a record";
    const std::vector<std::string> log = p.run.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "\tReplays Without a Record Removed : 1"), c.orphanGoes ? 1 : 0);
  }
}

}  // namespace
