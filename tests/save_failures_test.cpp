// The whole program when its saves cannot be made or its files cannot be
// read: it runs and ends as usual, says what was not saved (log and notice),
// writes over nothing it refused, and clears away what killed saves left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "display/notices.h"
#include "platform/input/key_codes.h"
#include "scores/score_table.h"
#include "settings/settings_file.h"
#include "tests/harness.h"
#include "util/game_identity.h"

namespace fs = std::filesystem;

namespace {

using harness::ProgramRun;

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> Notices() {
  std::vector<std::string> texts;
  for (const ment& m : NoticeList) texts.push_back(m.txt);
  return texts;
}

// Where each file should be, something that is no file stands: both saves of
// the farewell fail, and the farewell shows both notices.
TEST(SaveFailures, TheFarewellSaysWhatWasNotSaved) {
  ProgramRun p;
  const std::string setup = p.run.Files() + "Setup.ini";
  const std::string scores = p.run.Files() + GameFolder() + ScoreFileName;
  fs::create_directory(setup);
  fs::create_directory(scores);
  p.player.holds = {{vk::Escape, 10, 12}};
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  const std::vector<std::string> log = p.run.Log();
  EXPECT_TRUE(Has(log, "\tSettings Not Saved : " + setup + " : not written over, as it cannot be read: not a file"));
  EXPECT_TRUE(Has(log, "\tScores Not Saved : " + scores + " : not written over, as it cannot be read: not a file"));
  EXPECT_EQ(Notices(), (std::vector<std::string>{"Settings Not Saved", "Scores Not Saved"}));
  EXPECT_TRUE(fs::is_directory(setup));
  EXPECT_TRUE(fs::is_directory(scores));
}

// A Setup.ini too large to read is left out at start-up, logged, and never
// written over, not even by the farewell.
TEST(SaveFailures, ASettingsFileTooLargeToReadIsNeverWrittenOver) {
  ProgramRun p;
  const std::string setup = p.run.Files() + "Setup.ini";
  const std::string bytes = "Width=1024\n" + std::string(kMaxSettingsFileBytes, '\n');
  harness::WriteFile(setup, bytes);
  p.player.holds = {{vk::Escape, 10, 12}};
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  EXPECT_TRUE(harness::ReadFile(setup) == bytes) << "the file is as it was";
  const std::vector<std::string> log = p.run.Log();
  EXPECT_TRUE(Has(log, "\tSetup File Not Read : " + setup + " : too large to read: " +
                           std::to_string(bytes.size()) + " bytes, at most " +
                           std::to_string(kMaxSettingsFileBytes) + " (it will not be written over)"));
  EXPECT_TRUE(Has(log, "\tSettings Not Saved : " + setup + " : not written over: it could not be read at start-up"));
  EXPECT_EQ(Notices(), (std::vector<std::string>{"Settings Not Saved"}));
}

// Killed saves leave temporary files; the next start clears those whose
// writer is gone, and leaves a live writer's and every other file alone.
TEST(SaveFailures, StartUpClearsTheTemporaryFilesOfKilledSaves) {
  ProgramRun p;
  const std::string files = p.run.Files(), game = files + GameFolder();
  const std::vector<std::string> stale = {
      files + "Setup.ini.tmp.999999999.aB3dE6",
      game + "nuscores.dat.tmp.999999999.Zz9Yy8",
      game + "nuscores.dat.tmp",   // an earlier version's fixed name
      files + "Pogwin Zib (Screenshot_03 Feb 2011_170509).png.tmp.999999998.q1w2e3",
  };
  const std::vector<std::string> kept = {
      game + "nuscores.dat.tmp.1.LiVe01",   // pid 1 runs, and the file is new
      files + "notes.tmp",
      files + "Setup.ini.tmp.999999999.toolong",
  };
  for (const std::string& f : stale) harness::WriteFile(f, "half");
  for (const std::string& f : kept) harness::WriteFile(f, "mine");
  p.player.holds = {{vk::Escape, 10, 12}};
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  for (const std::string& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
  for (const std::string& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
}

}  // namespace
