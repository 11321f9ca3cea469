#include "title_demos.h"

#include <string>
#include <vector>

#include "game.h"
#include "platform/platform.h"

int NextDemoTurn = 0;

namespace {
// The level a demo names in its own file ("Level: N", written by the build);
// 0 when it names none. Its place in the folder says nothing: an update
// that adds, renames or removes level inputs moves every place after it.
int LevelOf(const InputScript& run) {
  const std::string text = ScriptNote(run, "Level");
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int level = std::stoi(text);
  return level >= 1 && level <= 400 ? level : 0;
}

// A demo is shown only when it reads, names its level and, played headless
// on the levels as they are now, takes that level's exit: a demo left from
// an older level set, whose level has moved, is never shown on another.
bool ShowableDemo(const std::string& path, InputScript& run) {
  if (!ReadInputScriptFile(path, ActionLetters, run)) return false;
  const int level = LevelOf(run);
  RunOutcome outcome;
  return level != 0 && ResimulateStoredRun(run, outcome) && (outcome.level > level || outcome.state == 993);
}
}  // namespace

bool NextDemo(InputScript& run) {
  const std::vector<std::string> demos = plat::ListFiles(DemoFolderName, ".keys");
  if (demos.empty()) return false;
  const int count = static_cast<int>(demos.size());
  if (NextDemoTurn < 1 || NextDemoTurn > count) NextDemoTurn = plat::RandomInt(1, count);
  for (int tried = 0; tried < count; ++tried) {
    const int turn = NextDemoTurn;
    NextDemoTurn = turn % count + 1;
    if (ShowableDemo(DemoFolderName + demos[static_cast<size_t>(turn - 1)], run)) return true;
  }
  return false;
}
