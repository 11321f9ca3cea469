// Stored inputs: the held actions of every frame of play as text, the one
// format of the level scripts, the records' replays and the title's demos.
// Lines "FRAMES FLAGS" hold the actions held for that many frames, FLAGS a
// word of the game's action letters (this game's are L R Z J) or "-" for
// none. Lines starting with '#' are comments; "# Key: value" comments carry
// what else playing the input needs (the level it starts on, the record it
// belongs to). Empty lines are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

struct InputScript {
  std::vector<std::pair<std::string, std::string>> notes;   // "# Key: value" comments, in order
  std::vector<uint32_t> frames;                            // per frame: bit i set = letter i held
};

// Four hours of play at 60 frames a second: a script claiming more is
// refused, so no input makes the reader grow without bound.
inline constexpr size_t MaxScriptFrames = size_t{4} * 60 * 60 * 60;

// Reads the lines (as plat::ReadLines gives them) with the game's action
// letters (at most 32). False on the first line that is neither a comment
// nor "FRAMES FLAGS" with 1 <= FRAMES and letters of the game only, or when
// the frames add up past MaxScriptFrames; error then says where and why.
bool ReadInputScript(const std::vector<std::string>& lines, const std::string& letters, InputScript& script,
                     std::string& error);
// The script as lines: the heading comment, the notes, then the frames run-length.
// A stored-input file's lines, through the bounded line reader: a file far
// larger than four hours of play is refused, never held.
plat::FileResult ReadInputScriptFile(const std::string& path, std::vector<std::string>& lines);
std::vector<std::string> InputScriptLines(const InputScript& script, const std::string& letters);

// The note's value, or "" when the script has none of that key.
std::string ScriptNote(const InputScript& script, const std::string& key);
// Replaces the note's value, or adds the note at the end.
void SetScriptNote(InputScript& script, const std::string& key, const std::string& value);

// One frame's flags as a word ("-" for none) and back; a letter the game
// does not have makes FlagsMask fail (false).
std::string FlagsWord(uint32_t mask, const std::string& letters);
bool FlagsMask(const std::string& word, const std::string& letters, uint32_t& mask);

// How a stored run ended when re-simulated through the game's own step.
struct RunOutcome {
  long long score = 0;
  int level = 0;     // the level being played when the input ran out or the game ended
  int lives = 0;
  int state = 0;     // the game's end state: 0 still playing, else how it ended
};

// What the shell asks of a stored run played on screen: a caption drawn
// over each frame, and whether to stop now (checked every frame and while
// level screens wait).
struct PlaybackHooks {
  void (*drawOver)() = nullptr;
  bool (*stop)() = nullptr;
};
