// Stored inputs: the held actions of every frame of play as text, the one
// format of the level scripts, the records' replays and the title's demos.
// Lines "FRAMES FLAGS" hold the actions held for that many frames, FLAGS a
// word of the game's action letters (this game's are L R Z J) or "-" for
// none. Lines starting with '#' are comments; "# Key: value" comments carry
// what else playing the input needs (the level it starts on, the record it
// belongs to). Empty lines are skipped.
#pragma once

#include <cstdint>
#include <memory>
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
// Lines that are not runs (comments, notes, empty lines): a stored input has
// a handful; a file of little else is damaged, refused before it costs time.
inline constexpr size_t MaxScriptOtherLines = 4096;
// Notes kept at most; a note's value is at most this long (a longer "# Key:
// value" comment is no note).
inline constexpr size_t MaxScriptNotes = 64;
inline constexpr size_t MaxNoteBytes = 1024;

// Reads stored input a line at a time, as a file streams by, so no line is
// kept: what it holds is the frames (at most MaxScriptFrames) and the notes.
struct InputScriptReader {
  // letters: the game's action letters (at most 32); script is emptied.
  InputScriptReader(const std::string& letters, InputScript& script);
  // Takes the next line (line numbers count from 1). false, from the first
  // line that is neither a comment nor "FRAMES FLAGS" with 1 <= FRAMES and
  // letters of the game only, or that takes the frames past MaxScriptFrames
  // or the other lines past MaxScriptOtherLines: the script is then emptied
  // and error says where and why, and every later line is refused at once.
  bool Take(const std::string& line);
  std::string error;

 private:
  const std::string& letters_;
  InputScript& script_;
  size_t lines_ = 0, otherLines_ = 0;
};

// Reads the lines (as plat::ReadLines gives them) with the game's action
// letters, as InputScriptReader takes them; false when it refuses one.
bool ReadInputScript(const std::vector<std::string>& lines, const std::string& letters, InputScript& script,
                     std::string& error);
// A stored-input file read as its lines stream by (InputScriptReader): a file
// larger than four hours of play in the writer's format is refused before
// it is read, and reading stops at the first line refused. Not ok when the
// file cannot be read (missing set when it is not there) or is refused, with
// the reason; script is empty then.
plat::FileResult ReadInputScriptFile(const std::string& path, const std::string& letters, InputScript& script);
// The largest stored-input file read for the letters: a line per frame, as
// InputScriptLines writes them, and room for the notes.
size_t MaxScriptFileBytes(const std::string& letters);
// The script as lines: the heading comment, the notes, then the frames run-length.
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

// A stored run's re-simulation spread over frames, so that no frame waits
// for a whole game: the game steps it a slice at a time and keeps the run's
// state in `state` between slices, apart from the live game's.
struct RunCheck {
  InputScript run;
  size_t stepped = 0;            // frames of the run stepped so far
  std::shared_ptr<void> state;   // the game's own, between slices
  bool done = false;             // finished: ran and outcome say how
  bool ran = false;              // false once done: the game cannot run it (a bad start, no images)
  RunOutcome outcome;
};

// What the shell asks of a stored run played on screen: a caption drawn
// over each frame, and whether to stop now (checked every frame and while
// level screens wait).
struct PlaybackHooks {
  void (*drawOver)() = nullptr;
  bool (*stop)() = nullptr;
};
