#include "title_demos.h"

#include <string>
#include <vector>

#include "game.h"
#include "platform/platform.h"

int NextDemoTurn = 0;

bool NextDemo(InputScript& run) {
  const std::vector<std::string> demos = plat::ListFiles(DemoFolderName, ".keys");
  if (demos.empty()) return false;
  const int count = static_cast<int>(demos.size());
  if (NextDemoTurn < 1 || NextDemoTurn > count) NextDemoTurn = plat::RandomInt(1, count);
  const int level = NextDemoTurn;
  NextDemoTurn = level % count + 1;
  std::vector<std::string> lines;
  std::string error;
  if (!ReadInputScriptFile(DemoFolderName + demos[static_cast<size_t>(level - 1)], lines) ||
      !ReadInputScript(lines, ActionLetters, run, error))
    return false;
  SetScriptNote(run, "Level", std::to_string(level));
  return true;
}
