// The game a replay holds, apart from how its text is written: what the
// score server compares to find one game sent twice. A file of its own: the
// score file's readers use the rest of the game's identity without the
// replay writer.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "util/game_identity.h"
#include "util/input_script.h"

std::string ReplayGameText(const InputScript& run, size_t stepped) {
  InputScript read;
  read.frames.assign(run.frames.begin(), run.frames.begin() + static_cast<std::ptrdiff_t>(std::min(stepped, run.frames.size())));
  std::string text = "start ";
  if (GameReplayStart) {
    text += GameReplayStart(run);
  } else {
    // A game that does not say what starts its run: every note counts, so
    // two games are never taken for one.
    for (const auto& [key, value] : run.notes) text += key + "=" + value + ";";
  }
  text += "\n";
  const std::vector<std::string> lines = InputScriptLines(read, GameActionLetters);
  // The first line is the format's heading, the same for every replay.
  for (size_t i = 1; i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}
