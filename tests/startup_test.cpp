// The program from its entry, headless: start-up, the title loop and the
// closing screen, checked through the log, the files and the exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "util/game_identity.h"
#include "platform/input/key_codes.h"
#include "game.h"
#include "tests/harness.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kClockStart = 100000;   // the virtual clock's first reading

using harness::ProgramRun;

std::vector<std::string> ExpectedLog(const std::vector<int>& effects, bool settingsFile) {
  std::vector<std::string> log = {
      "Orvendal's Tumblestar Engine", "----------------------------", "Week #" + std::to_string(WeekNumber),
      "----------------------------", WindowTitle, "----------------------------", "", "Loading"};
  if (settingsFile) log.push_back("\tReading Setup File");
  for (const char* l : {"Setting Audio Driver", "Set Audio Driver", "", "\tRequested Resolution : 800x600",
                        "\tSetup Loaded", "", "Grabbing Previous Scores", "", "", "-=-=-=-=-=-=-=-=-=-=-=-=-=-",
                        "Applying Graphical Settings", "\tUsing OpenGL Driver", "\tResolution : 800x600,0", "",
                        "Loading : Common Objects", "", "Switching to Default Folder", "", "\tDefault Fonts",
                        "\tDefault Icons", "\tLogos", "\tBadgeGet", "", "Switching to Game Folder", "",
                        "Loading Sound effects"})
    log.push_back(l);
  for (int n : effects) log.push_back("\tSFX(" + std::to_string(n) + ")");
  log.push_back("Sounds loaded");
  log.push_back("");
  // The engine test of the game's asset loader, on the headless machine
  // every test runs on (3000 sprites a frame).
  for (const char* l : {"Starting Engine Test", "Aiming for 60,2", "Test Complete", "", "Engine Test Results", "",
                        "\tMaximum Sprites Allowed for 60 Frames Per Second", "\tMain sprites : 1200",
                        "\tGlowy Sprites : 1200", "\tParticles : 600", "", ""})
    log.push_back(l);
  // A build that has no level file yet says so.
  if (!fs::exists(harness::RuntimeFolder() + "Files/" + GameFolder() + "levs.png"))
    log.push_back("\tlevs.png is missing or holds fewer than 400 cells of 16x16: the game cannot be played");
  for (const char* l : {"-=-=-=-=-=-=-=-=-=-=-=-=-=-", "Finished Loading", "Closing Up", "", "Bye!", "",
                        "Play again, soon!!"})
    log.push_back(l);
  return log;
}

TEST(Program, StartsLogsWaitsAndEndsOnEscapeThenAKey) {
  ProgramRun p;
  p.player.holds = {{vk::Escape, 20, 23}};
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  EXPECT_EQ(p.run.Log(), ExpectedLog({2, 3, 4, 5, 6, 7, 8, 98}, false));
  // Frame 1 is the loading picture; the title reads its first input only
  // after the 2.5 s wait, and not much later.
  ASSERT_GE(p.player.frameTimes.size(), 3u);
  EXPECT_GE(p.player.frameTimes[1], kClockStart + 2500);
  EXPECT_LT(p.player.frameTimes[1], kClockStart + 2600);
  const auto setup = harness::ReadLines(p.run.Files() + "Setup.ini");
  ASSERT_FALSE(setup.empty());
  EXPECT_EQ(setup.front(), "[Graphics]");
  EXPECT_EQ(setup.back(), "Key=13,86");
}

TEST(Program, ReadsItsSettingsFileAtStartUp) {
  ProgramRun p;
  harness::WriteFile(p.run.Files() + "Setup.ini", "[Controls]\r\nKey=10,65\r\nMaster = 70\r\n");
  p.player.holds = {{vk::Escape, 10, 12}};
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.Log(), ExpectedLog({2, 3, 4, 5, 6, 7, 8, 98}, true));
  const auto setup = harness::ReadLines(p.run.Files() + "Setup.ini");
  EXPECT_NE(std::find(setup.begin(), setup.end(), "Key=10,65"), setup.end());
  EXPECT_NE(std::find(setup.begin(), setup.end(), "Master = 70"), setup.end());
}

TEST(Program, EscapeStillHeldWhenAGameEndsDoesNotQuit) {
  // Z from frame 10 starts a game in the frame after; without its level
  // file the game ends at once while Escape is down, which must not end the
  // program. Releasing Escape and pressing it again does.
  ProgramRun p;
  fs::remove(p.run.Files() + GameFolder() + "levs.png");
  p.player.holds = {{vk::Z, 10, 40}, {vk::Escape, 12, 60}, {vk::Escape, 80, 83}};
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  EXPECT_GE(p.player.lastFrame, 81) << "the program ended before the second Escape";
}

TEST(Program, ARunThatNeverEndsIsStoppedAtItsTimeLimit) {
  // Nothing pressed: the title waits for ever, and a hung test must fail in
  // seconds rather than at the test's timeout.
  ProgramRun p;
  p.run.virtualLimitMs = 10000;
  EXPECT_FALSE(p.Start());
  EXPECT_TRUE(p.run.overran);
  EXPECT_FALSE(p.run.ended);
  // The title's frames after the 2.5 s of loading, at 60 a second.
  EXPECT_GE(p.player.lastFrame, 7000 / 17) << "stopped only once the limit was reached";
  EXPECT_LE(p.player.lastFrame, 10000 / 16);
}

TEST(Program, AWindowCloseRequestEndsTheProgramFromTheTitle) {
  ProgramRun p;
  p.player.closeAtFrame = 8;
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  EXPECT_EQ(p.player.lastFrame, 9) << "closed at the frame end that saw the request, plus the farewell";
  EXPECT_TRUE(plat::FileExists(p.run.Files() + "Setup.ini"));
  EXPECT_EQ(p.run.Log().back(), "Play again, soon!!");
}

TEST(Program, AltF4EndsTheProgram) {
  ProgramRun p;
  p.player.holds = {{164, 15, 17}, {115, 15, 17}};
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  EXPECT_LE(p.player.lastFrame, 18);
}

TEST(Program, OffersNoAudioDriverThatWritesFilesInsteadOfSound) {
  // SDL's "disk" driver writes an ever-growing file beside the program.
  ProgramRun p;
  harness::WriteFile(p.run.Files() + "Setup.ini", "AudioDriver = disk\r\n");
  p.player.holds = {{vk::Escape, 10, 12}};
  ASSERT_TRUE(p.Start());
  std::vector<std::string> offered;
  for (const std::string& line : harness::ReadLines(p.run.Files() + "Setup.ini"))
    for (const char* key : {"AudioDriver = ", "; AudioDriver = "})
      if (line.rfind(key, 0) == 0) offered.push_back(line.substr(std::string(key).size()));
  ASSERT_GE(offered.size(), 2u) << "the chosen driver and the list";
  for (const std::string& name : offered) EXPECT_NE(name, "disk");
  for (int i = 0; i < plat::CountAudioDrivers(); ++i) EXPECT_NE(plat::AudioDriverName(i), "disk") << i;
}

// A display that no back end can open ends the program at once with a
// non-zero code and one line on standard error, and keeps the crash marker
// for the next start; one that another back end opens runs on with it.
TEST(Program, ADisplayNoBackEndOpensEndsTheProgramAndKeepsTheMarker) {
  ProgramRun p;
  p.run.mode.failingBackends = 0b111;
  p.player.holds = {{vk::Escape, 10, 12}};
  testing::internal::CaptureStderr();
  ASSERT_TRUE(p.Start());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(p.run.exitCode, 0);
  EXPECT_TRUE(plat::FileExists(p.run.Files() + GameFolder() + "crash.dat"));
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.back(), '\n');
  EXPECT_NE(err.find("display"), std::string::npos) << err;
  const auto log = p.run.Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().rfind("\tNo display could be opened: ", 0), 0u) << log.back();
  EXPECT_EQ(std::find(log.begin(), log.end(), "Finished Loading"), log.end());
}

TEST(Program, ADisplayTheChosenBackEndCannotOpenOpensWithAnother) {
  ProgramRun p;
  p.run.mode.failingBackends = 0b001;   // OpenGL
  p.player.holds = {{vk::Escape, 10, 12}};
  bool open = false;
  p.player.actions.push_back({5, [&] { open = plat::DisplayIsOpen(); }});
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  EXPECT_TRUE(open);
  EXPECT_FALSE(plat::FileExists(p.run.Files() + GameFolder() + "crash.dat"));
  const auto log = p.run.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "\tOpenGL Driver failed, using DirectX 9 Driver"), log.end());
  const auto setup = harness::ReadLines(p.run.Files() + "Setup.ini");
  EXPECT_NE(std::find(setup.begin(), setup.end(), "GFX Engine = DX9"), setup.end());
}

// Damaged settings files: the program starts, runs and ends as usual, and
// leaves a well-formed file behind.
TEST(Program, SurvivesDamagedSettingsFiles) {
  std::mt19937 rng(7);
  std::string randomBytes(4096, '\0');
  for (char& c : randomBytes) c = static_cast<char>(rng());
  const std::vector<std::pair<std::string, std::string>> files = {
      {"random bytes", randomBytes},
      {"NUL bytes", std::string(512, '\0') + "Width=1024\0Height=768" + std::string(64, '\0')},
      {"a 1 MB line", "Width=" + std::string(1 << 20, '9') + "\r\nKey=" + std::string(1 << 20, '7')},
      {"no line ends", "[Graphics]Fullscreen = TrueWidth=640Height=480Key=0,65"},
      {"a lone key", "Key"},
  };
  for (const auto& [name, bytes] : files) {
    ProgramRun p;
    harness::WriteFile(p.run.Files() + "Setup.ini", bytes);
    p.player.holds = {{vk::Escape, 10, 12}};
    ASSERT_TRUE(p.Start()) << name;
    EXPECT_EQ(p.run.exitCode, 0) << name;
    const auto setup = harness::ReadLines(p.run.Files() + "Setup.ini");
    ASSERT_FALSE(setup.empty()) << name;
    EXPECT_EQ(setup.front(), "[Graphics]") << name;
  }
}

TEST(Program, WithoutAFilesFolderItRunsAndWritesNothing) {
  ProgramRun p(false);
  p.player.holds = {{vk::Escape, 10, 12}};
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.run.exitCode, 0);
  EXPECT_TRUE(fs::is_empty(p.run.folder)) << "nothing is written beside or above the program";
  EXPECT_FALSE(fs::exists(fs::path(p.run.folder).parent_path().parent_path() / "Setup.ini"));
}

TEST(Program, AFailedSettingsWriteKeepsTheOldFileAndAnUnwritableLogIsSkipped) {
  ProgramRun p;
  const std::string old = "Width=1024\r\nHeight=768\r\n";
  harness::WriteFile(p.run.Files() + "Setup.ini", old);
  // The disk is full (the temporary file gets no further than 64 bytes), and
  // a folder stands where the log would go.
  fs::create_directory(p.run.Files() + "Debug.txt");
  p.player.holds = {{vk::Escape, 10, 12}};
  {
    harness::DiskFull full(64);
    ASSERT_TRUE(p.Start());
  }
  EXPECT_EQ(p.run.exitCode, 0);
  EXPECT_EQ(harness::ReadFile(p.run.Files() + "Setup.ini"), old);
}

}  // namespace
