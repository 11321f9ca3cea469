#include "tests/harness.h"
#include "platform/testing/testing.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/engine_test.h"
#include "display/frame.h"
#include "game.h"
#include "util/game_identity.h"
#include "platform/files/text_lines.h"
#include "platform/input/key_codes.h"

namespace fs = std::filesystem;

namespace {
// The suite runs on week 264: its constants (its folder, its names) are in
// place before any test, as start-up puts them before anything reads them.
class HostedGame : public ::testing::Environment {
  void SetUp() override { HostGame(DescribeGame()); }
};
[[maybe_unused]] ::testing::Environment* const kHostedGame = ::testing::AddGlobalTestEnvironment(new HostedGame);
}  // namespace

namespace harness {

std::string RuntimeFolder() {
  std::string folder = POGWIN_RUNTIME_DIR;
  if (folder.back() != '/') folder += '/';
  return folder;
}

namespace {
// The folders this test process made, removed when it ends so that runs of
// the suite do not pile up program trees in the temporary folder.
std::vector<std::string>& FoldersMade() {
  static std::vector<std::string> folders;
  return folders;
}
void RemoveFoldersMade() {
  std::error_code ignored;
  for (const std::string& folder : FoldersMade()) fs::remove_all(folder, ignored);
}
}  // namespace

std::string MakeTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "pogwin-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (made) {
    if (FoldersMade().empty()) std::atexit(RemoveFoldersMade);
    FoldersMade().push_back(made);
  }
  return std::string(made ? made : pattern.c_str()) + "/";
}

std::string MakeProgramFolder(bool withFiles) {
  // Tools built on the harness (the soak bot, the level preview) have no
  // test environment to host the game before they make their folder.
  if (WeekNumber == 0) HostGame(DescribeGame());
  const std::string folder = MakeTempFolder();
  // The built assets only: not the settings, log or scores a run of the
  // built program may have left there.
  if (withFiles) {
    fs::create_directory(folder + "Files");
    for (const std::string& sub : {std::string("Common/"), GameFolder()})
      fs::copy(RuntimeFolder() + "Files/" + sub, folder + "Files/" + sub, fs::copy_options::recursive);
    for (const char* leftover : {"nuscores.dat", "crash.dat"}) fs::remove(folder + "Files/" + GameFolder() + leftover);
  }
  return folder;
}

DiskFull::DiskFull(uint64_t bytes) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  oldSoft_ = limit.rlim_cur;
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

DiskFull::~DiskFull() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = oldSoft_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, oldHandler_);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> ReadLines(const std::string& path) { return plat::SplitLines(ReadFile(path)); }

Run::Run(std::string programFolder) : folder(std::move(programFolder)) {
  mode.enabled = true;
  mode.programFolder = folder;
}

namespace {
// Thrown from the input pump once a run has gone on past its limit.
struct RunOverran {};
}  // namespace

bool Run::Start() {
  EngineTestRunning = 0;
  EngineTestFramesShown = 0;
  // Every wait reads the input or the clock, and both move the virtual
  // clock, so a run that hangs, in frames or in a wait, reaches the limit
  // within seconds; the next input pump then ends it.
  plat::TestMode limited = mode;
  uint32_t startMs = 0;
  limited.script = [script = mode.script, &startMs, limit = virtualLimitMs]() {
    if (plat::Millis() - startMs > limit) throw RunOverran{};
    if (script) script();
  };
  if (!plat::Init(&limited)) return false;
  startMs = plat::Millis();
  AllowProgramReentry();
  try {
    ProgramEntry();
  } catch (const plat::ProcessEnded& end) {
    ended = true;
    exitCode = end.code;
  } catch (const RunOverran&) {
    overran = true;
    std::fprintf(stderr, "the program was still running after %u s of virtual time, and was stopped\n",
                 unsigned(virtualLimitMs / 1000));
  }
  plat::Shutdown();
  return ended;
}

std::vector<std::string> Run::Log() const { return ReadLines(Files() + "Debug.txt"); }

void HeadlessDisplay::SetUp() {
  mode.enabled = true;
  mode.programFolder = MakeTempFolder();
  mode.keepFrames = true;
  ASSERT_TRUE(plat::Init(&mode));
  ASSERT_TRUE(plat::OpenDisplay(640, 480, 0, 60));
  MakeProgramTables();
  VirtualWidth = 640;
  VirtualHeight = 480;
  plat::SetVirtualResolution(640, 480);
  ResetDrawState();
  DebugOverlayOn = 0;
}

void HeadlessDisplay::TearDown() { plat::Shutdown(); }

void SetScript(plat::TestMode& mode, Script script) {
  // The engine self-test's frames do not count: scripts are written against
  // the screens' own frames, and Apply runs the test again mid-script. While
  // a test runs, the script sees the frame before it.
  mode.script = [script, frozen = -1]() mutable {
    const int frame = plat::TestFramesPresented() - EngineTestFramesShown;
    if (EngineTestRunning) {
      if (frozen < 0) frozen = frame;
      script(frozen);
      return;
    }
    frozen = -1;
    script(frame);
  };
}

void Player::Step(int frame) {
  const uint32_t now = plat::Millis();
  if (frame != lastFrame) {
    lastFrame = frame;
    lastFrameAt = now;
    frameTimes.push_back(now);
    for (auto& [at, action] : actions)
      if (at == frame && action) {
        auto run = std::move(action);
        action = nullptr;
        run();
      }
  }
  for (const auto& [at, point] : moves)
    if (at == frame) plat::TestSetMouse(point.first, point.second);
  // A key held by any range counts as held.
  std::vector<int> keys;
  for (const Hold& h : holds) keys.push_back(h.key);
  for (int key : keys) {
    bool down = false;
    for (const Hold& h : holds) down = down || (h.key == key && frame >= h.from && frame < h.to);
    plat::TestSetKey(key, down);
  }
  if (closeAtFrame >= 0 && frame == closeAtFrame) {
    closeAtFrame = -1;
    plat::TestRequestClose();
  }
  plat::TestSetKey(32, now - lastFrameAt > 2500);
}

void GameEnd::Begin(Stage next, int frame) {
  stage = next;
  at = frame;
}

void GameEnd::Step(int frame) {
  if (at < 0) at = frame;
  const int f = frame - at;
  switch (stage) {
    case Pausing:
      plat::TestSetKey(vk::Escape, PauseState != 2);
      if (PauseState == 2) Begin(Paused, frame);
      break;
    case Paused:
      plat::TestSetKey(vk::Down, f == 5);
      plat::TestSetKey(vk::Space, f == 8);
      if (PauseState == 0) Begin(Naming, frame);
      break;
    case Naming:
      // A tap: down for one input poll only, since the entry then waits for
      // its release without presenting frames. The title is back at the next.
      plat::TestSetKey(vk::Enter, f == 10 && !enterTapped);
      if (f == 10) enterTapped = true;
      if (f == 12) Begin(Title, frame);
      break;
    case Title:
      if (!stayOnTitle && f >= 28) Begin(Leaving, frame);
      break;
    case Leaving:
      plat::TestSetKey(vk::Escape, f < 3);
      break;
  }
}

ProgramRun::ProgramRun(bool withFiles) : run(MakeProgramFolder(withFiles)) {}

bool ProgramRun::Start() {
  SetScript(run.mode, [this](int frame) { player.Step(frame); });
  return run.Start();
}

}  // namespace harness
