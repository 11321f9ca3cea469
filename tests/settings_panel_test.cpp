// The settings panel in the running program, driven by scripted keys and
// pointer: Tab, the graphics column with "Apply", sliders and rebinding.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/front_end.h"
#include "platform/input/key_codes.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "settings/controls.h"
#include "settings/settings.h"
#include "screens/settings_panel.h"
#include "tests/harness.h"

namespace {

using harness::ProgramRun;
// Used as a hold code beside the key codes, standing for the left pointer button.
constexpr int kMouseLeft = 1;

// Returns true when any line equals the given text exactly.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(SettingsPanel, TabOpensInTenFramesAndTabAgainClosesWritingTheFileEachTime) {
  ProgramRun p;
  const std::string setup = p.run.Files() + "Setup.ini";
  std::vector<int> ys;
  int writes = 0;
  // Each hold gives a key and the frames it spans. The first Tab opens the panel, the second
  // closes it, and Escape ends the run.
  p.player.holds = {{vk::Tab, 10, 12}, {vk::Tab, 40, 42}, {vk::Escape, 70, 72}};
  // Records the panel's Y on frames 10 to 24, covering the whole opening slide.
  for (int f = 10; f <= 24; ++f) p.player.actions.push_back({f, [&ys] { ys.push_back(SettingsPanelY); }});
  // Each Tab writes the file: take it away after each, and see it come back.
  for (int f : {12, 42})
    p.player.actions.push_back({f, [&] {
                                  if (plat::FileExists(setup)) ++writes;
                                  plat::DeleteFile(setup);
                                }});
  int openAfterClose = -1, yAfterClose = 0;
  // Frame 65 comes well after the second Tab, so the panel should be closed and back at its start.
  p.player.actions.push_back({65, [&] {
                                openAfterClose = SettingsPanelOpen;
                                yAfterClose = SettingsPanelY;
                              }});
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(openAfterClose, 0);
  // Closing returns the panel to -300, where the opening slide began.
  EXPECT_EQ(yAfterClose, -300);
  // Ten frames from -300 to 20, 32 pixels a frame, then it stays.
  const auto first = std::find(ys.begin(), ys.end(), -268);
  ASSERT_NE(first, ys.end());
  // The ten slide frames end at 20, and one more frame shows the panel staying there.
  const std::vector<int> opening(first, first + std::min<long>(11, ys.end() - first));
  EXPECT_EQ(opening, (std::vector<int>{-268, -236, -204, -172, -140, -108, -76, -44, -12, 20, 20}));
}

TEST(SettingsPanel, NoStartInputStartsAGameWhileItIsOpen) {
  ProgramRun p;
  // Z is held while the panel is open.
  p.player.holds = {{vk::Tab, 10, 12}, {vk::Z, 30, 40}, {vk::Escape, 60, 62}};
  // Starting at 1 shows whether the action at frame 50 ran and read 0.
  uint32_t startedAt = 1;
  p.player.actions.push_back({50, [&] { startedAt = GameStartTime; }});
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(startedAt, 0u) << "no game was started";
}

TEST(SettingsPanel, ResolutionStepsThroughTheModesAndWrapsBothWays) {
  ProgramRun p;
  p.run.mode.modes = {{800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 720, 32, 60}};
  std::vector<std::pair<int, int>> seen;
  auto record = [&] { seen.push_back({Settings.ResolutionIndex, Settings.Width}); };
  // The pointer moves over the resolution row at frame 25, before any arrow is pressed.
  p.player.holds = {{vk::Tab, 10, 12}, {vk::Left, 30, 32}, {vk::Left, 40, 42}, {vk::Right, 50, 52}, {vk::Right, 60, 62},
                    {vk::Escape, 80, 82}};
  p.player.moves = {{25, {100, 120}}};
  for (int f : {28, 35, 45, 55, 65}) p.player.actions.push_back({f, record});
  ASSERT_TRUE(p.Start());
  // The index counts from 1 and wraps both ways. Left from 1 gives 3 (1280), Left again gives 2
  // (1024), Right gives 3, and Right again wraps to 1 (800).
  const std::vector<std::pair<int, int>> want = {{1, 800}, {3, 1280}, {2, 1024}, {3, 1280}, {1, 800}};
  EXPECT_EQ(seen, want);
}

TEST(SettingsPanel, OnlyArrowsPressedOverTheResolutionRowStepIt) {
  // Right pressed on the title with the panel shut, and again with it open
  // but the pointer elsewhere: neither may step the mode once the pointer
  // reaches the row. A press made over the row does.
  ProgramRun p;
  p.run.mode.modes = {{800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 720, 32, 60}};
  std::vector<std::pair<int, int>> seen;
  auto record = [&] { seen.push_back({Settings.ResolutionIndex, Settings.Width}); };
  p.player.holds = {{vk::Right, 15, 17}, {vk::Left, 20, 22}, {vk::Right, 24, 26}, {vk::Tab, 30, 32},
                    {vk::Right, 50, 52}, {vk::Right, 80, 82}, {vk::Escape, 100, 102}};
  // The pointer stays at (700, 500), away from the row, until frame 60.
  p.player.moves = {{5, {700, 500}}, {60, {100, 120}}};
  for (int f : {70, 90}) p.player.actions.push_back({f, record});
  ASSERT_TRUE(p.Start());
  // At frame 70 the index is still 1, so none of the first four presses stepped it. The press at
  // frame 80 over the row steps it to 2.
  const std::vector<std::pair<int, int>> want = {{1, 800}, {2, 1024}};
  EXPECT_EQ(seen, want);
  // The stepped width also reaches Setup.ini.
  EXPECT_TRUE(Has(harness::ReadLines(p.run.Files() + "Setup.ini"), "Width=1024"));
}

TEST(SettingsPanel, ASelectorStepsTheBackEndFromTheLastToTheFirst) {
  ProgramRun p;
  // The file starts with engine 2, the last value.
  harness::WriteFile(p.run.Files() + "Setup.ini", "GFX Engine = DX7\r\n");
  int before = -1, after = -1;
  p.player.holds = {{vk::Tab, 10, 12}, {kMouseLeft, 30, 32}, {vk::Escape, 60, 62}};
  // The click lands on the engine selector.
  p.player.moves = {{25, {30, 220}}};
  p.player.actions.push_back({28, [&] { before = Settings.GfxEngine; }});
  p.player.actions.push_back({40, [&] { after = Settings.GfxEngine; }});
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(before, 2);
  // One click steps from 2 back to 0.
  EXPECT_EQ(after, 0);
  // The new engine is saved as OpenGL.
  EXPECT_TRUE(Has(harness::ReadLines(p.run.Files() + "Setup.ini"), "GFX Engine = OpenGL"));
}

TEST(SettingsPanel, SlidersSnapToTheEnds) {
  ProgramRun p;
  // The master slider's track starts at x = 1280 - 280 - 2 on the 1280 canvas.
  const float left = 998;
  int low = -1, high = -1;
  p.player.holds = {{vk::Tab, 10, 12}, {kMouseLeft, 30, 34}, {kMouseLeft, 50, 54}, {vk::Escape, 80, 82}};
  // The first press is 4 pixels into the track and snaps to 0. The second is 96 pixels in and
  // snaps to 100.
  p.player.moves = {{25, {left + 4, 98}}, {45, {left + 96, 98}}};
  p.player.actions.push_back({40, [&] { low = Settings.MasterVolume; }});
  p.player.actions.push_back({60, [&] { high = Settings.MasterVolume; }});
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
}

TEST(SettingsPanel, SlidersSnapOnlyTheLastFiveStepsAtEachEnd) {
  ProgramRun p;
  const float left = 998;   // the master slider's track, as above
  struct Drag {
    int value, kept;
  } drags[] = {{5, 0}, {6, 6}, {40, 40}, {94, 94}, {96, 100}};   // 95 lies between two window pixels
  std::vector<int> kept(std::size(drags), -1);
  p.player.holds = {{vk::Tab, 10, 12}};
  int frame = 25;
  for (size_t i = 0; i < std::size(drags); ++i, frame += 20) {
    // The pointer passes through the 800-pixel window, 1.6 canvas pixels a step.
    p.player.moves.push_back({frame, {left + drags[i].value + 0.5f, 98}});
    p.player.holds.push_back({kMouseLeft, frame + 5, frame + 9});
    // Capturing i by value gives each action its own slot in kept.
    p.player.actions.push_back({frame + 15, [&kept, i] { kept[i] = Settings.MasterVolume; }});
  }
  // Escape comes after the last drag's reading.
  p.player.holds.push_back({vk::Escape, frame + 10, frame + 12});
  ASSERT_TRUE(p.Start());
  for (size_t i = 0; i < std::size(drags); ++i) EXPECT_EQ(kept[i], drags[i].kept) << "dragged to " << drags[i].value;
}

TEST(SettingsPanel, HoveringAWidgetRebindsItAndTheBindingIsSaved) {
  ProgramRun p;
  // Player 2's action 10 widget: block corner (250, Y + 160), widget at
  // (bx + 190, by + 60), with Y = 20 when open.
  int bound = -1, unbound = -1;
  // A binds the hovered widget, Backspace clears it to 0, A binds it again, and the second Tab
  // closes the panel and writes the file.
  p.player.holds = {{vk::Tab, 10, 12}, {vk::A, 30, 32}, {vk::Backspace, 40, 42}, {vk::A, 50, 52}, {vk::Tab, 60, 62},
                    {vk::Escape, 80, 82}};
  // The widget corner is at (250 + 190, 20 + 160 + 60) = (440, 240), so this point lies 24 pixels
  // inside it on each axis.
  p.player.moves = {{25, {464, 264}}};
  // KeyBindings[30] is the entry read after each press.
  p.player.actions.push_back({35, [&] { bound = KeyBindings[30]; }});
  p.player.actions.push_back({45, [&] { unbound = KeyBindings[30]; }});
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(bound, vk::A);
  EXPECT_EQ(unbound, 0);
  EXPECT_TRUE(Has(harness::ReadLines(p.run.Files() + "Setup.ini"), "Key=30,65"));
}

TEST(SettingsPanel, ApplyReopensTheDisplayWithTheShownModeAndReloads) {
  ProgramRun p;
  p.run.mode.modes = {{800, 600, 32, 60}, {1024, 768, 32, 60}};
  int openAfter = -1, widthAfter = 0;
  // Right steps the resolution over the row, and the click at frame 45 presses Apply.
  p.player.holds = {{vk::Tab, 10, 12}, {vk::Right, 30, 32}, {kMouseLeft, 45, 47}, {vk::Escape, 80, 82}};
  // The second move, at frame 38, takes the pointer to Apply.
  p.player.moves = {{25, {100, 120}}, {38, {26, 288}}};
  p.player.actions.push_back({60, [&] {
                                openAfter = SettingsPanelOpen;
                                widthAfter = DisplayWidth;
                              }});
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(openAfter, 0) << "Apply closes the panel";
  EXPECT_EQ(widthAfter, 1024);
  const auto log = p.run.Log();
  EXPECT_TRUE(Has(log, "\tChanged Graphics Mode ingame."));
  EXPECT_TRUE(Has(log, "\tResolution : 1024x768,0"));
  // "Loading : Common Objects" appears once at start-up and once more after Apply reopens the
  // display.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Loading : Common Objects"), 2) << "every asset reloaded";
  EXPECT_TRUE(Has(harness::ReadLines(p.run.Files() + "Setup.ini"), "Width=1024"));
}

}  // namespace
