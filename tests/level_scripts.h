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
  InputScript script;
  if (const plat::FileResult read = ReadInputScriptFile(path, ActionLetters, script); !read) {
    error = path + ": " + read.reason;
    return false;
  }
  for (uint32_t mask : script.frames) frames.push_back(HeldOfMask(mask));
  return true;
}

// What a script does when played from the current state through the game's
// headless frame, until its level is left or the script ends.
struct ScriptRun {
  int exitFrame = 0;              // frames played when the level was left (0: never)
  bool died = false;
  std::vector<int> jumpFrames;    // the frame (from 0) at which each jump started
  int represses = 0;              // jumps started while still rising from the last one
};

// A jump that starts while the player is still rising can only come from a
// second press within the take-off frames (JumpWindow): the higher jump.
inline ScriptRun PlayScript(const std::vector<HeldActions>& frames) {
  ScriptRun run;
  const int level = LevelNumber;
  for (size_t f = 0; f < frames.size() && LevelNumber == level && GameState == 0; ++f) {
    const bool rising = SpeedY < 0;
    const int deaths = DeathCount;
    StepPlay(frames[f]);
    if (std::find(FrameEffects.begin(), FrameEffects.end(), 2) != FrameEffects.end()) {
      run.jumpFrames.push_back(int(f));
      run.represses += rising;
    }
    if (DeathCount != deaths) {
      run.died = true;
      return run;
    }
    if (LevelNumber != level || GameState != 0) run.exitFrame = int(f) + 1;
  }
  return run;
}

inline std::string ScriptText(const std::vector<HeldActions>& frames) {
  InputScript script;
  for (const HeldActions& held : frames) script.frames.push_back(ActionMask(held));
  std::string text;
  for (const std::string& line : InputScriptLines(script, ActionLetters)) text += line + "\n";
  return text;
}

}  // namespace levelset
