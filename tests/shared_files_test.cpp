// Files/ as two copies of the program share it: Setup.ini, which every copy
// writes at its farewell, keeps what another copy changed and this one did
// not; and Debug.txt, which a copy holds while it runs, is never emptied or
// written into by a second copy, which logs to a file of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/key_codes.h"
#include "settings/settings.h"
#include "tests/harness.h"

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(SharedSettings, TheFarewellKeepsWhatAnotherCopyChangedAndThisOneDidNot) {
  struct Case {
    const char* name;
    std::function<void()> ourChange;   // made while the other copy saves
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"this copy changed nothing", [] {}, {"Master = 13", "Sound = 50", "Key=1,30"}},
      {"this copy changed another field", [] { Settings.SoundVolume = 70; }, {"Master = 13", "Sound = 70", "Key=1,30"}},
      {"both changed one field: this copy saves last", [] { Settings.MasterVolume = 80; },
       {"Master = 80", "Sound = 50", "Key=1,30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::ProgramRun p;
    const std::string setup = p.run.Files() + "Setup.ini";
    p.player.actions = {{20, [&] {
                           c.ourChange();
                           // The other copy's farewell.
                           harness::WriteFile(setup, "[Audio]\r\nMaster = 13\r\n[Controls]\r\nKey=1,30\r\n");
                         }}};
    p.player.holds = {{vk::Escape, 30, 33}};
    ASSERT_TRUE(p.Start());
    const std::vector<std::string> lines = harness::ReadLines(setup);
    for (const std::string& line : c.expected) EXPECT_TRUE(Has(lines, line)) << line;
  }
}

TEST(SharedLog, ASecondCopyLogsToAFileOfItsOwnAndSaysSo) {
  harness::ProgramRun p;
  const std::string first = p.run.Files() + "Debug.txt";
  // The first copy, still running, holds its log.
  harness::WriteFile(first, "Orvendal's Tumblestar Engine\r\nthe first copy's line\r\n");
  const int held = ::open(first.c_str(), O_WRONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  p.player.holds = {{vk::Escape, 10, 13}};
  ASSERT_TRUE(p.Start());
  ::close(held);

  EXPECT_EQ(harness::ReadLines(first),
            (std::vector<std::string>{"Orvendal's Tumblestar Engine", "the first copy's line"}));
  const std::vector<std::string> own = harness::ReadLines(p.run.Files() + "Debug 2.txt");
  ASSERT_GE(own.size(), 3u);
  EXPECT_EQ(own[0], "Another copy of the program is logging to Debug.txt: this copy logs to Debug 2.txt");
  EXPECT_EQ(own[1], "Orvendal's Tumblestar Engine");
  EXPECT_EQ(own.back(), "Play again, soon!!");
}

}  // namespace
