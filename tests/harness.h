// Runs the real program headless in test mode: a fresh program folder with
// the built Files/ tree, a virtual clock, scripted input and the process end
// captured as an exit code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace harness {

// Where the build put the runnable tree (the folder that holds Files/).
std::string RuntimeFolder();
// A new empty temporary folder.
std::string MakeTempFolder();
// A temporary program folder holding a copy of the built Files/ tree.
std::string MakeProgramFolder(bool withFiles = true);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The file's lines as the program's readers see them.
std::vector<std::string> ReadLines(const std::string& path);

// A full disk, for as long as it lives: no file may grow past bytes (writes
// past it fail with EFBIG instead of stopping the process). Tests run as
// root, whom permissions do not stop, so this is how a write is made to fail.
class DiskFull {
 public:
  explicit DiskFull(uint64_t bytes = 0);
  ~DiskFull();
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  uint64_t oldSoft_ = 0;
  void (*oldHandler_)(int) = nullptr;
};

struct Run {
  std::string folder;                      // the program folder
  plat::TestMode mode;
  bool ended = false;
  bool overran = false;                    // stopped at the time limit
  int exitCode = -1;
  // A run still going after this much virtual time is stopped and fails
  // its test: far longer than any scripted run, reached in seconds.
  uint32_t virtualLimitMs = 60 * 1000;

  explicit Run(std::string programFolder);
  // Runs the program from its entry until it ends; false when the platform
  // does not start or the run overran its time limit (said on stderr).
  bool Start();
  std::vector<std::string> Log() const;    // Files/Debug.txt
  std::string Files() const { return folder + "Files/"; }
};

// A fixture with a headless 640 x 480 display whose canvas is the same size,
// and a fresh program state: for tests of drawing and widgets.
class HeadlessDisplay : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  plat::TestMode mode;
};

// Scripted input by frame: the function runs at every input pump and sees
// how many frames have been presented, not counting the engine self-test's.
using Script = std::function<void(int frame)>;
void SetScript(plat::TestMode& mode, Script script);

// A scripted player for whole-program runs: keys and mouse buttons held over
// ranges of presented frames, pointer moves and one-off actions at frames,
// and a finisher that presses Space once frames have stopped for a while
// (the farewell shows a single frame and waits for a press).
struct Player {
  struct Hold {
    int key, from, to;   // held while from <= frame < to; keys 1-3 are mouse buttons
  };
  std::vector<Hold> holds;
  std::vector<std::pair<int, std::pair<float, float>>> moves;   // frame, canvas point
  std::vector<std::pair<int, std::function<void()>>> actions;   // run once at their frame
  int closeAtFrame = -1;
  int lastFrame = -1;
  uint32_t lastFrameAt = 0;
  std::vector<uint32_t> frameTimes;   // Millis when each new frame was first seen

  void Step(int frame);
};

// A game ended the way a player ends one, for scripted runs: Escape until
// the pause menu opens, its "Quit" (Down, then Space), Return at the name
// entry offered, a moment on the title, then Escape to the farewell. Step it
// at every script call from where the game should end; a script whose own
// steps got further begins it at a later stage. With stayOnTitle the title
// is the script's until it begins Leaving.
struct GameEnd {
  enum Stage { Pausing, Paused, Naming, Title, Leaving };
  Stage stage = Pausing;
  bool stayOnTitle = false;
  void Begin(Stage next, int frame);
  void Step(int frame);
  // Frames since the stage began (0 before the first step).
  int FramesIn(int frame) const { return at < 0 ? 0 : frame - at; }

 private:
  int at = -1;
  bool enterTapped = false;
};

// A program folder with the built assets, a test-mode run of it and a player.
struct ProgramRun {
  Run run;
  Player player;
  explicit ProgramRun(bool withFiles = true);
  bool Start();
};

}  // namespace harness
