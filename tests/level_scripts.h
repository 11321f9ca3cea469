// The stored level set: text maps and, beside each, an input script that
// completes it. Scripts are run-length lines "FRAMES FLAGS": the actions held
// for that many frames, FLAGS made of L (left), R (right), Z (run) and J
// (jump), or "-" for none; '#' starts a comment line.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play_step.h"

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

inline HeldActions HeldOf(const std::string& flags) {
  HeldActions held;
  held.left = flags.find('L') != std::string::npos;
  held.right = flags.find('R') != std::string::npos;
  held.run = flags.find('Z') != std::string::npos;
  held.jump = flags.find('J') != std::string::npos;
  return held;
}

inline std::string FlagsOf(const HeldActions& held) {
  std::string flags;
  if (held.left) flags += 'L';
  if (held.right) flags += 'R';
  if (held.run) flags += 'Z';
  if (held.jump) flags += 'J';
  return flags.empty() ? "-" : flags;
}

// One held-actions entry per frame; false with a reason on a bad line.
inline bool ReadScript(const std::string& path, std::vector<HeldActions>& frames, std::string& error) {
  frames.clear();
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int count = 0;
    std::string flags;
    if (!(words >> count >> flags) || count < 1 || flags.find_first_not_of("LRZJ-") != std::string::npos) {
      error = path + ":" + std::to_string(number) + ": expected FRAMES FLAGS";
      return false;
    }
    frames.insert(frames.end(), size_t(count), HeldOf(flags));
  }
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
  std::string text =
      "# Held actions, run-length: FRAMES FLAGS (L left, R right, Z run, J jump, - none)\n";
  for (size_t i = 0; i < frames.size();) {
    size_t j = i;
    while (j < frames.size() && FlagsOf(frames[j]) == FlagsOf(frames[i])) ++j;
    text += std::to_string(j - i) + " " + FlagsOf(frames[i]) + "\n";
    i = j;
  }
  return text;
}

}  // namespace levelset
