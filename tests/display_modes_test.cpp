// The mode list offered to the user, the canvas chosen for a display, and
// the display set-up's fallbacks.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/program.h"
#include "display/common_assets.h"
#include "util/debug_log.h"
#include "display/display_setup.h"
#include "util/game_identity.h"
#include "display/notices.h"
#include "platform/testing/testing.h"
#include "settings/settings.h"
#include "tests/harness.h"

namespace {

// The list keeps the platform's order and drops the repeated 1024 x 768 and sizes of other
// aspects, such as 1280 x 1024 and 720 x 480. 640 x 400 stays as a wide size. The chosen index
// counts from 1 within the filtered list, so 1280 x 800 is 3.
TEST(DisplayModes, OnlyFourByThreeAndWideSizesEachOnce) {
  const std::vector<ModeSize> platformModes = {
      {1024, 768}, {1024, 768}, {1280, 1024}, {1366, 768}, {1280, 800}, {800, 600}, {1920, 1080}, {640, 400}, {720, 480}};
  int chosen = -1;
  const std::vector<ModeSize> list = AcceptedModes(platformModes, 1280, 800, &chosen);
  const std::vector<std::pair<int, int>> want = {{1024, 768}, {1366, 768}, {1280, 800}, {800, 600}, {1920, 1080}, {640, 400}};
  ASSERT_EQ(list.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(list[i].width, want[i].first);
    EXPECT_EQ(list[i].height, want[i].second);
  }
  EXPECT_EQ(chosen, 3);
  AcceptedModes(platformModes, 1280, 1024, &chosen);
  EXPECT_EQ(chosen, 0) << "a 5:4 size is never offered, so never chosen";
}

// 4:3 and 5:4 sizes get the 1280 x 960 canvas and report 0. 16:9 sizes get 1600 x 900 and 16:10
// sizes 1440 x 900, and both report 1.
TEST(DisplayModes, CanvasByAspect) {
  struct Case {
    int w, h, canvasW, canvasH, wide;
  };
  const Case cases[] = {{800, 600, 1280, 960, 0},    {1366, 768, 1600, 900, 1}, {1920, 1080, 1600, 900, 1},
                        {1280, 800, 1440, 900, 1},   {1680, 1050, 1440, 900, 1}, {1280, 1024, 1280, 960, 0},
                        {1024, 768, 1280, 960, 0}};
  for (const Case& c : cases) {
    int cw = 0, ch = 0;
    EXPECT_EQ(ChooseCanvas(c.w, c.h, &cw, &ch), c.wide) << c.w << "x" << c.h;
    EXPECT_EQ(cw, c.canvasW);
    EXPECT_EQ(ch, c.canvasH);
  }
}

// ApplyDisplaySettings on a headless display with a made-up mode list.
class DisplaySetUp : public ::testing::Test {
 protected:
  // Start opens no display itself; each test leaves that to ApplyDisplaySettings, after setting
  // the wanted size in Settings.
  void Start(std::vector<plat::DisplayMode> modes) {
    folder = harness::MakeProgramFolder();
    mode.enabled = true;
    mode.programFolder = folder;
    mode.modes = std::move(modes);
    ASSERT_TRUE(plat::Init(&mode));
    MakeProgramTables();
    plat::ChangeDir(folder + "Files/" + GameFolder());
  }
  void TearDown() override { plat::Shutdown(); }
  std::vector<std::string> LogOf(std::function<void()> step) {
    const std::string path = folder + "Files/Debug.txt";
    OpenDebugLog(path);
    step();
    CloseDebugLog();
    return harness::ReadLines(path);
  }
  static bool Has(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  std::string folder;
  plat::TestMode mode;
};
// 1920 x 1080 is not offered, so the set-up falls back to 800 x 600 and writes that back into
// Settings.
TEST_F(DisplaySetUp, AnUnavailableSizeBecomesTheLastSizeUsedAndIsSavedSo) {
  Start({{1024, 768, 32, 60}, {1366, 768, 32, 60}});
  Settings.Width = 1920;
  Settings.Height = 1080;
  const auto log = LogOf(ApplyDisplaySettings);
  EXPECT_EQ(DisplayWidth, 800);
  EXPECT_EQ(DisplayHeight, 600);
  EXPECT_EQ(Settings.Width, 800);
  EXPECT_EQ(Settings.Height, 600);
  EXPECT_TRUE(Has(log, "\tResolution : 800x600,0"));
  // The two modes, then the window sizes that fit the 1366 x 768 desktop.
  EXPECT_EQ(DisplayModeCount, 4);
  EXPECT_FALSE(plat::FileExists("crash.dat")) << "the marker goes once the set-up is done";

  // A size in the list is taken, with its canvas and position.
  Settings.Width = 1366;
  Settings.Height = 768;
  const auto wide = LogOf(ApplyDisplaySettings);
  // 1366 x 768 is second in that list, and being 16:9 it gets the 1600-wide canvas and the
  // widescreen flag.
  EXPECT_EQ(Settings.ResolutionIndex, 2);
  EXPECT_EQ(VirtualWidth, 1600);
  EXPECT_EQ(Settings.Widescreen, 1);
  EXPECT_TRUE(Has(wide, "\tChanged Graphics Mode ingame."));
  EXPECT_TRUE(Has(wide, "\tWidescreen mode!"));
}

std::vector<std::pair<int, int>> OfferedModes() {
  std::vector<std::pair<int, int>> list;
  // The mode tables count from 1 up to DisplayModeCount.
  for (int i = 1; i <= DisplayModeCount; ++i) list.push_back({DisplayModeWidths[i], DisplayModeHeights[i]});
  return list;
}

// A desktop that reports only its own size: in a window the usual sizes
// that fit are offered too, so the 800 x 600 window can be had back after
// choosing the desktop's size; full screen offers only the real modes.
TEST_F(DisplaySetUp, AWindowCanAlwaysGoBackToASmallerSize) {
  // The only mode is 1024 x 768. In a window the added 800 x 600 becomes entry 2, and picking it
  // by index must set up 800 x 600. Full screen then lists the real mode alone.
  Start({{1024, 768, 24, 60}});
  Settings.Width = 1024;
  Settings.Height = 768;
  LogOf(ApplyDisplaySettings);
  EXPECT_EQ(DisplayWidth, 1024);
  const std::vector<std::pair<int, int>> window = {{1024, 768}, {800, 600}};
  EXPECT_EQ(OfferedModes(), window);

  Settings.ResolutionIndex = 2;
  Settings.Width = DisplayModeWidths[2];
  Settings.Height = DisplayModeHeights[2];
  const auto log = LogOf(ApplyDisplaySettings);
  EXPECT_TRUE(Has(log, "\tResolution : 800x600,0"));
  EXPECT_EQ(Settings.ResolutionIndex, 2);

  Settings.Fullscreen = 1;
  Settings.Width = 1024;
  LogOf(ApplyDisplaySettings);
  const std::vector<std::pair<int, int>> full = {{1024, 768}};
  EXPECT_EQ(OfferedModes(), full);
}

TEST(DisplayModes, WindowSizesFitTheDesktop) {
  struct Case {
    int desktopW, desktopH;
    std::vector<std::pair<int, int>> added;   // after the platform's one mode
  };
  const Case cases[] = {
      {1366, 768, {{1366, 768}, {1280, 720}, {1024, 768}, {800, 600}}},
      {1280, 1024, {{1280, 960}, {1280, 800}, {1280, 720}, {1152, 864}, {1024, 768}, {800, 600}}},
      {0, 0, {{800, 600}}},
  };
  for (const Case& c : cases) {
    int chosen = 0;
    // The 800 x 600 passed last is always added, even with no known desktop (0 x 0). Entry 0 of
    // the result is the platform's 640 x 480, so only the added sizes are compared. For the 1280 x
    // 1024 desktop its own size is not listed, because AcceptedModes drops 5:4.
    const auto list = AcceptedModes(WithWindowSizes({{640, 480}}, c.desktopW, c.desktopH, 800, 600), 0, 0, &chosen);
    std::vector<std::pair<int, int>> got;
    for (size_t i = 1; i < list.size(); ++i) got.push_back({list[i].width, list[i].height});
    EXPECT_EQ(got, c.added) << c.desktopW << "x" << c.desktopH;
  }
}

TEST_F(DisplaySetUp, ACrashMarkerMovesOpenGLToTheSecondBackEndOnly) {
  Start({{1024, 768, 32, 60}});
  struct Case {
    int engine;
    const char* line;
    int after;
  };
  // With the marker present, engine setting 0 ends as 1, while 1 and 2 stay as they are. The
  // marker is created again on each pass because each set-up removes it.
  const Case cases[] = {{0, "\tUsing DirectX 9 Driver", 1}, {1, "\tUsing DirectX 9 Driver", 1}, {2, "\tUsing DirectX 7 Driver", 2}};
  for (const Case& c : cases) {
    ASSERT_TRUE(plat::CreateEmptyFile("crash.dat"));
    Settings.GfxEngine = c.engine;
    const auto log = LogOf(ApplyDisplaySettings);
    EXPECT_TRUE(Has(log, c.line)) << c.engine;
    EXPECT_EQ(Settings.GfxEngine, c.after);
    EXPECT_FALSE(plat::FileExists("crash.dat"));
  }
}

TEST_F(DisplaySetUp, FullScreenTakesTheDeepestDepthOrFallsBackToAWindow) {
  // 1024 x 768 exists only at 16 bits, so 16 is taken. 800 x 600 has 32 and 24, and the deeper 32
  // is chosen. Both succeed without a notice.
  Start({{1024, 768, 16, 60}, {800, 600, 32, 60}, {800, 600, 24, 60}});
  Settings.Fullscreen = 1;
  Settings.Width = 1024;
  Settings.Height = 768;
  auto log = LogOf(ApplyDisplaySettings);
  EXPECT_TRUE(Has(log, "\tResolution : 1024x768,16"));
  Settings.Width = 800;
  Settings.Height = 600;
  log = LogOf(ApplyDisplaySettings);
  EXPECT_TRUE(Has(log, "\tResolution : 800x600,32"));
  EXPECT_TRUE(NoticeList.empty());
}

TEST_F(DisplaySetUp, FullScreenAtNoDepthGivesANoticeAndAWindow) {
  // An 8-bit mode is the only one, so full screen is refused: the log shows depth 0 for a window
  // and one notice is queued.
  Start({{1024, 768, 8, 60}});
  Settings.Fullscreen = 1;
  Settings.Width = 1024;
  Settings.Height = 768;
  const auto log = LogOf(ApplyDisplaySettings);
  EXPECT_TRUE(Has(log, "\tResolution : 1024x768,0"));
  ASSERT_EQ(NoticeList.size(), 1u);
  EXPECT_EQ(NoticeList.front().txt, "Can't set to fullscreen in this resolution.");
  EXPECT_EQ(Settings.Fullscreen, 1) << "the wish stays for a display that can";
}

TEST_F(DisplaySetUp, TheScoreTableIsReadAtTheFirstSetUpOnly) {
  // "Apply" after a finished game must not read the file over records that
  // only the closing screen saves.
  Start({{800, 600, 32, 60}, {1024, 768, 32, 60}});
  // The counter is compared to its value before the first set-up, so loads from other tests do not
  // count.
  const int before = ScoreTableLoads;
  LogOf(ApplyDisplaySettings);
  EXPECT_EQ(ScoreTableLoads - before, 1);
  Settings.Width = 1024;
  Settings.Height = 768;
  LogOf(ApplyDisplaySettings);
  LogOf(ApplyDisplaySettings);
  EXPECT_EQ(ScoreTableLoads - before, 1);
}

TEST_F(DisplaySetUp, AFullScreenModeIsLoggedWithItsBitsPerPixel) {
  // The machine's own list: SDL's dummy display has one mode of 32 bits per
  // pixel (8 of them unused), which is a 32-bit mode, not a 24-bit one.
  Start({});
  ASSERT_GE(plat::CountDisplayModes(), 1);
  const plat::DisplayMode m = plat::GetDisplayMode(0);
  EXPECT_EQ(m.depth, 32);
  EXPECT_TRUE(plat::DisplayModeExists(m.width, m.height, 32));
  Settings.Fullscreen = 1;
  Settings.Width = m.width;
  Settings.Height = m.height;
  const auto log = LogOf(ApplyDisplaySettings);
  EXPECT_TRUE(Has(log, "\tResolution : " + std::to_string(m.width) + "x" + std::to_string(m.height) + ",32"));
}

}  // namespace
