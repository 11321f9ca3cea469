// The stored level set: text maps and, beside each, an input script that
// completes it, in the stored-input format (util/input_script.h) read and
// written by the game's own functions.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "play_step.h"
#include "stored_runs.h"
#include "util/input_script.h"

namespace levelset {

// The folder of the maps and scripts, in the source tree.
inline std::string Folder() {
  return std::string(POGWIN_SOURCE_DIR) + "/assets/" + POGWIN_WEEK_FOLDER + "/levels/";
}

// Every map, in the order the level tool lays them out (name order).
inline std::vector<std::string> MapPaths() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    if (entry.path().extension() == ".map") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

inline std::string ScriptPathOf(const std::string& mapPath) {
  return mapPath.substr(0, mapPath.size() - 4) + ".keys";
}

// The game's own reading and writing of stored inputs (games/264/stored_runs.h).
inline HeldActions HeldOf(const std::string& flags) {
  uint32_t mask = 0;
  FlagsMask(flags, ActionLetters, mask);
  return HeldOfMask(mask);
}

inline std::string FlagsOf(const HeldActions& held) { return FlagsWord(ActionMask(held), ActionLetters); }

// One held-actions entry per frame; false with a reason on a bad line.
inline bool ReadScript(const std::string& path, std::vector<HeldActions>& frames, std::string& error) {
  frames.clear();
  std::vector<std::string> lines;
  if (!plat::ReadLines(path, lines)) {
    error = path + ": cannot read";
    return false;
  }
  InputScript script;
  if (!ReadInputScript(lines, ActionLetters, script, error)) {
    error = path + ": " + error;
    return false;
  }
  for (uint32_t mask : script.frames) frames.push_back(HeldOfMask(mask));
  return true;
}

inline std::string ScriptText(const std::vector<HeldActions>& frames) {
  InputScript script;
  for (const HeldActions& held : frames) script.frames.push_back(ActionMask(held));
  std::string text;
  for (const std::string& line : InputScriptLines(script, ActionLetters)) text += line + "\n";
  return text;
}

}  // namespace levelset
