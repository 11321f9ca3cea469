// The program started with parts of Files/ missing or damaged: it runs, says
// what is wrong where the player and the log can see it, and writes nothing
// outside its own tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "display/notices.h"
#include "game.h"
#include "platform/input/key_codes.h"
#include "tests/harness.h"
#include "util/game_identity.h"

namespace fs = std::filesystem;

namespace {
using harness::ProgramRun;

int CountLines(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

bool NoticeShown(const std::string& text) {
  return std::any_of(NoticeList.begin(), NoticeList.end(), [&](const ment& m) { return m.txt == text; });
}

// Every file under the folder, relative to it.
std::vector<std::string> FilesUnder(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

TEST(MissingFiles, AMissingFolderOfFilesIsSaidOnScreenAndInTheLogOrOnStderr) {
  struct Case {
    const char* name;
    std::string removed;   // inside Files/; empty: Files/ itself
  } cases[] = {{"the game's folder", GameFolder()}, {"the shared folder", "Common/"}, {"Files/ itself", ""}};
  for (const Case& c : cases) {
    ProgramRun p;
    fs::remove_all(p.run.Files() + c.removed);
    bool noticed = false;
    p.player.actions.push_back({5, [&] { noticed = NoticeShown("Game Files Missing"); }});
    p.player.holds = {{vk::Escape, 20, 22}};
    testing::internal::CaptureStderr();
    ASSERT_TRUE(p.Start()) << c.name;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.run.exitCode, 0) << c.name;
    EXPECT_TRUE(noticed) << c.name;
    const std::string line = p.run.Files() + c.removed +
                             " is missing or unreadable: the game's files can be neither loaded nor saved";
    if (c.removed.empty()) {
      EXPECT_NE(err.find(line), std::string::npos) << c.name << ": no log to say it in\n" << err;
      EXPECT_TRUE(fs::is_empty(p.run.folder)) << c.name;
    } else {
      EXPECT_EQ(CountLines(p.run.Log(), "\t" + line), 1) << c.name;
    }
  }
}

TEST(MissingFiles, WithoutTheGameFolderNoCrashMarkerIsLeftElsewhere) {
  // A set-up that opens no display keeps its marker for the next start; with
  // the game's folder missing there is nowhere in the tree to keep it.
  ProgramRun p;
  fs::remove_all(p.run.Files() + GameFolder());
  p.run.mode.failingBackends = 0b111;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(p.Start());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(p.run.exitCode, 1);
  for (const std::string& file : FilesUnder(p.run.folder))
    EXPECT_EQ(file.find("crash.dat"), std::string::npos) << file;
}

TEST(MissingFiles, DamagedFontsAndSoundsGetOneLogLineEach) {
  ProgramRun p;
  const std::string common = p.run.Files() + "Common/", game = p.run.Files() + GameFolder();
  for (const std::string& file : {common + "SVBasicManual.ttf", common + "Blue Highway.ttf", common + "open.ogg",
                                  game + "003.wav", game + "098.wav"})
    harness::WriteFile(file, std::string(3000, 'x'));
  p.player.holds = {{vk::Escape, 20, 22}};
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  const auto log = p.run.Log();
  for (const char* line : {"\tSVBasicManual.ttf is missing or damaged: the built-in font stands in",
                           "\tBlue Highway.ttf is missing or damaged: the built-in font stands in",
                           "\topen.ogg is missing or damaged: no jingle",
                           "\t003.wav is damaged: the effect stays silent", "\t098.wav is damaged: the effect stays silent"})
    EXPECT_EQ(CountLines(log, line), 1) << line;
  for (const std::string& line : log)
    EXPECT_EQ(line.find("Acknowledge TT BRK.ttf is"), std::string::npos) << "a sound font is not reported: " << line;
}
