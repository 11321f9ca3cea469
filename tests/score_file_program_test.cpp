// The score file in the running program: read at start-up from the game's
// folder, written back whole at the farewell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game.h"
#include "platform/input/key_codes.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "tests/harness.h"

namespace {

TEST(ScoreFileInTheProgram, ReadAtStartAndWrittenBackAtTheFarewell) {
  harness::ProgramRun p;
  const std::string path = p.run.Files() + POGWIN_WEEK_FOLDER + "/" + ScoreFileName;
  MakeGameTables();
  DeriveScrambleKey();
  Scores older, newer;
  older.Name = "Old";
  older.Score = 700;
  older.Timestamp = 64632686400;
  newer.Name = "New";
  newer.Score = 50;
  newer.Timestamp = 64632686401;
  newer.Best[30] = 1;
  // In file order, oldest first, with a line that does not verify between.
  harness::WriteFile(path, Scramble("ann|pw", GameKey) + "\r\n" + Scramble(RecordLine(older), "") + "\r\n" +
                               "0123456789ABCDEF0123456789ABCDEF\r\n" + Scramble(RecordLine(newer), "") + "\r\n");
  p.player.holds.push_back({vk::Escape, 30, 34});
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);

  EXPECT_EQ(PlayerName, "Old") << "the first record in the file names the player";
  const std::vector<std::string> lines = harness::ReadLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Unscramble(lines[0], GameKey), "ann|pw");
  EXPECT_EQ(Unscramble(lines[1], ""), RecordLine(newer)) << "newest first";
  EXPECT_EQ(Unscramble(lines[2], ""), RecordLine(older));
}

}  // namespace
