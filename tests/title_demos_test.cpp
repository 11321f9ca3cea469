// The title's demos know their levels from their own files: after an update
// that removed a level input, or with an older set's demo or a damaged one
// left in the folder, every demo shown plays the level it was made for (it
// takes that level's exit), and every level that has its demo still gets it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game.h"
#include "game_assets.h"
#include "platform/platform.h"
#include "tests/harness.h"
#include "tests/level_scripts.h"
#include "title_demos.h"

namespace {

namespace fs = std::filesystem;

struct DemoFolderCase {
  const char* name;
  void (*change)(const std::string& demos);   // what the update or the damage did to demos/
  int firstLevelShown;                        // every level from here to the last shows its demo
};

std::string DemoOfLevel(const std::string& demos, int level) {
  const std::string map = fs::path(levelset::MapPaths()[static_cast<size_t>(level - 1)]).stem().string();
  return demos + map + ".keys";
}

const DemoFolderCase kCases[] = {
    {"as shipped", [](const std::string&) {}, 1},
    {"an update removed the first level's input",
     [](const std::string& demos) { fs::remove(DemoOfLevel(demos, 1)); }, 2},
    // Level 6's input, kept from a set in which it was level 5: the old
    // build's demo sorts before the new level 5's and names level 5.
    {"an older set's demo left behind",
     [](const std::string& demos) {
       std::string text = harness::ReadFile(DemoOfLevel(demos, 6));
       const size_t note = text.find("# Level: 6");
       text = note == std::string::npos ? "# Level: 5\n" + text : text.replace(note, 10, "# Level: 5");
       harness::WriteFile(demos + "05-a-crumble.keys", text);
     },
     1},
    {"a demo that names no level",
     [](const std::string& demos) {
       std::string text = harness::ReadFile(DemoOfLevel(demos, 3));
       const size_t note = text.find("# Level: ");
       if (note != std::string::npos) text.erase(note, text.find('\n', note) + 1 - note);
       harness::WriteFile(demos + "00-first.keys", text);
     },
     1},
    {"a damaged demo",
     [](const std::string& demos) { harness::WriteFile(demos + "02-aa.keys", "# Level: 2\n12 Q\nnonsense\n"); }, 1},
};

class TitleDemos : public harness::HeadlessDisplay {};

TEST_F(TitleDemos, EachDemoPlaysTheLevelItsFileNames) {
  const int levels = static_cast<int>(levelset::MapPaths().size());
  ASSERT_GE(levels, 24);
  for (const DemoFolderCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string folder = harness::MakeProgramFolder() + "Files/" + GameFolder();
    ASSERT_TRUE(plat::ChangeDir(folder));
    LoadGameImages();
    ASSERT_EQ(MissingGameImage(), "");
    c.change(folder + DemoFolderName);
    const size_t files = plat::ListFiles(DemoFolderName, ".keys").size();

    std::set<int> shown;
    NextDemoTurn = 0;
    for (size_t turn = 0; turn < 2 * files; ++turn) {
      InputScript run;
      ASSERT_TRUE(NextDemo(run)) << "turn " << turn << ": no demo";
      const int level = std::atoi(ScriptNote(run, "Level").c_str());
      RunOutcome outcome;
      ASSERT_TRUE(ResimulateStoredRun(run, outcome));
      EXPECT_TRUE(outcome.level > level || outcome.state == 993)
          << "turn " << turn << ": the demo shown as level " << level << " never takes its exit";
      shown.insert(level);
    }
    std::set<int> expected;
    for (int level = c.firstLevelShown; level <= levels; ++level) expected.insert(level);
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
