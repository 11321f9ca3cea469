// The title screen's pages: the About text and its credits, the page drawn
// on a headless display, the blinking hint and the slide, and the tabs and
// the "Play" label under scripted input in the running program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/about_page.h"
#include "app/front_end.h"
#include "app/title_pages.h"
#include "audio/sfx.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "util/game_identity.h"
#include "game.h"
#include "platform/input/key_codes.h"
#include "platform/testing/testing.h"
#include "screens/score_display.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "tests/harness.h"

namespace {

constexpr int kMouseLeft = 1;   // the harness player's code for the left button

// ---------------------------------------------------------------- the About text

TEST(AboutLines, HoldThePagesLinesInOrderWithThe33rdEmpty) {
  MakeAboutLines();
  ASSERT_EQ(AboutLines.size(), 100u);
  EXPECT_EQ(AboutLineCount, 33);
  const std::vector<std::pair<int, std::string>> quoted = {
      {3, ""}, {4, "-=-=--=-=-=-=-=-=-=-=-"}, {5, "Instructions"}, {6, ""}, {7, "This is a test engine."},
      {8, "As such, it has no rules."}, {9, "but it's nice to know"}, {10, "that this will shortly be"},
      {11, "another new game."}, {12, "-=-=--=-=-=-=-=-=-=-=-"}, {13, ""}, {14, "Credits"}, {15, ""}, {16, "Game"},
      {17, "Made with Kwirlcode"}, {19, ""}, {20, "Graphics"}, {26, ""}, {27, "Sound"}, {29, ""},
      {30, "Sound Effects created using"}, {33, ""}};
  for (const auto& [position, text] : quoted) EXPECT_EQ(AboutLines[position], text) << position;
  for (int position : {1, 2, 18, 21, 22, 23, 24, 25, 28, 31, 32}) EXPECT_NE(AboutLines[position], "") << position;
}

// Each font line credits a typeface we ship, by the family and maker its
// package's licence gives, never the face whose file name it borrows.
TEST(AboutLines, CreditTheFontsShippedByTheirRealNamesAndMakers) {
  MakeAboutLines();
  struct Licence {
    std::string family, text;
  };
  std::vector<Licence> licences;
  for (const auto& entry : std::filesystem::directory_iterator(harness::RuntimeFolder() + "Files/Common/")) {
    if (entry.path().filename().string().rfind("font-licence-", 0) != 0) continue;
    const std::string text = harness::ReadFile(entry.path());
    const size_t at = text.find("Upstream-Name: ");
    ASSERT_NE(at, std::string::npos) << entry.path();
    const size_t from = at + 15;
    licences.push_back({text.substr(from, text.find('\n', from) - from), text});
  }
  // The four faces' three packages, and B612, which draws the digits of dates.
  ASSERT_EQ(licences.size(), 4u);
  for (int position = 21; position <= 24; ++position) {
    const std::string& line = AboutLines[position];
    SCOPED_TRACE(line);
    ASSERT_EQ(line.rfind("Font : ", 0), 0u);
    const size_t by = line.find(" by ");
    ASSERT_NE(by, std::string::npos);
    const std::string face = line.substr(7, by - 7), maker = line.substr(by + 4);
    const Licence* shipped = nullptr;
    for (const Licence& l : licences)
      if (face.rfind(l.family, 0) == 0) shipped = &l;
    ASSERT_NE(shipped, nullptr) << "no licence shipped for " << face;
    EXPECT_NE(shipped->text.find(maker), std::string::npos) << "the licence does not name " << maker;
    for (const char* borrowed : {"SVBasicManual", "November", "Blue Highway", "Acknowledge"})
      EXPECT_EQ(line.find(borrowed), std::string::npos);
  }
  // Four different faces, each licence used.
  const std::set<std::string> faces(AboutLines.begin() + 21, AboutLines.begin() + 25);
  EXPECT_EQ(faces.size(), 4u);
}

TEST(AccountTexts, EachOfThe17UnsafeCharactersBecomesAnUnderscore) {
  const std::pair<std::string, std::string> cases[] = {
      {"a:b/c", "a_b_c"},
      {"*\"'-+&?{}[]~#\\/:;", std::string(17, '_')},
      {"Plain name_1 (ok)!.,=@$%^<>|`", "Plain name_1 (ok)!.,=@$%^<>|`"},
      {"", ""},
  };
  for (const auto& [in, want] : cases) {
    OnlineUser = in;
    OnlinePassword = "pw-" + in;
    CleanAccountTexts();
    EXPECT_EQ(OnlineUser, want) << in;
    EXPECT_EQ(OnlinePassword, "pw_" + want) << in;
  }
}

// ---------------------------------------------------------------- drawn on a headless display

// A 1280 x 960 canvas, the size an 800 x 600 window draws on, with the
// built-in font in every slot and the panel at the end of its slide.
class TitleDrawing : public harness::HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    plat::CloseDisplay();
    ASSERT_TRUE(plat::OpenDisplay(1280, 960, 0, 60));
    VirtualWidth = 1280;
    VirtualHeight = 960;
    plat::SetVirtualResolution(1280, 960);
    DisplayWidth = 800;
    MakeAboutLines();
    Front = FrontEndState{};
    Front.PanelSlide = 32;
    Front.PanelWidth = 415;
    Front.PanelX = VirtualWidth - (Front.PanelWidth + 5) + 800 - 25 * Front.PanelSlide;
  }
  static void Present() {
    plat::PresentFrame();
  }
  // Pixels in the box brighter than mid grey in every channel.
  static int BrightPixels(int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        const uint32_t p = plat::TestReadPixel(i, j);
        n += ((p >> 16) & 255) > 128 && ((p >> 8) & 255) > 128 && (p & 255) > 128;
      }
    return n;
  }
};

TEST_F(TitleDrawing, TheAboutPageDraws33PositionsFrom115InStepsOf20) {
  // A mark in every position, so that each drawn one shows.
  for (int i = 1; i < 40; ++i) AboutLines[i] = "########";
  Front.FrontPage = 2;
  plat::ClearScreen();
  DrawTitlePanel();
  Present();
  const int middle = Front.PanelX + Front.PanelWidth / 2;
  for (int i = 1; i <= 34; ++i) {
    const int y = 115 + 20 * (i - 1);
    const int ink = BrightPixels(middle - 40, y, 80, 12);
    if (i <= 33) EXPECT_GT(ink, 50) << "position " << i << " at y " << y;
    else EXPECT_EQ(ink, 0) << "position " << i << " is past the count";
    EXPECT_EQ(BrightPixels(middle - 40, y + 13, 80, 7), 0) << "between positions " << i << " and " << i + 1;
  }
  EXPECT_FLOAT_EQ(BackdropTarget[2], 1.0f) << "the About tint";
}

// Pixels in the box whose every channel is above 200: white drawn opaque.
int WhitePixels(int x, int y, int w, int h) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const uint32_t p = plat::TestReadPixel(i, j);
      n += ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200;
    }
  return n;
}

TEST_F(TitleDrawing, TheHiscoresHeadingIsAsBrightWithAnEmptyTableAsWithRecords) {
  Front.FrontPage = 0;
  const int middle = Front.PanelX + Front.PanelWidth / 2;
  LocalScores.clear();
  plat::ClearScreen();
  DrawTitlePanel();
  Present();
  const int empty = WhitePixels(middle - 100, 45, 200, 40);
  auto record = std::make_shared<Scores>();
  record->Name = "Ada";
  record->Score = 500;
  LocalScores.push_back(record);
  plat::ClearScreen();
  DrawTitlePanel();
  Present();
  const int full = WhitePixels(middle - 100, 45, 200, 40);
  LocalScores.clear();
  EXPECT_GT(full, 50) << "the heading is drawn white";
  EXPECT_EQ(empty, full);
}

TEST_F(TitleDrawing, TheSettingsHintBlinksYellowOnlyAtWidth800) {
  struct Case {
    int width, phase;   // phase: Millis mod 800 when drawn
    bool yellow;
  };
  const Case cases[] = {{800, 100, true}, {800, 399, true}, {800, 400, false}, {800, 700, false},
                        {1024, 100, false}, {640, 100, false}, {1280, 300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width) + ", phase " + std::to_string(c.phase));
    Settings.Width = c.width;
    // Land the virtual clock on the phase: it moves a little on every read.
    while (plat::Millis() % 800 != static_cast<uint32_t>(c.phase)) plat::Sleep(1);
    plat::ClearScreen();
    DrawSettingsHints();
    Present();
    int yellow = 0, white = 0;
    for (int y = 4; y < 16; ++y)
      for (int x = 4; x < 180; ++x) {
        const uint32_t p = plat::TestReadPixel(x, y);
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        yellow += r > 200 && g > 200 && b < 60;
        white += r > 200 && g > 200 && b > 200;
      }
    EXPECT_GT(yellow + white, 50) << "the hint is drawn";
    EXPECT_EQ(yellow > 0, c.yellow);
    EXPECT_EQ(white > 0, !c.yellow);
  }
}

TEST_F(TitleDrawing, TheLogoRisesFromBelowAndEndsWithItsBottomOnTheMiddleLine) {
  plat::SetAutoMidHandle(true);
  std::vector<uint8_t> rgba(40 * 20 * 4, 255);
  const int logo = plat::CreateImage(40, 20, rgba.data(), false);
  const int middleX = (1280 - 415) / 2;
  for (int slide : {0, 20, 31, 32}) {
    SCOPED_TRACE("slide " + std::to_string(slide));
    Front.PanelSlide = slide;
    plat::ClearScreen();
    DrawTitleLogo(logo);
    Present();
    const int bottom = 480 + 800 - 25 * slide;   // where the logo's last row ends
    if (bottom - 20 < 960) {
      EXPECT_EQ(BrightPixels(middleX - 20, bottom - 20, 40, 20), 40 * std::min(20, 960 - (bottom - 20)));
    }
    EXPECT_EQ(BrightPixels(middleX - 20, bottom, 40, 4), 0);
    EXPECT_EQ(BrightPixels(middleX - 20, bottom - 24, 40, 4), 0);
  }
}

// ---------------------------------------------------------------- in the running program

using harness::ProgramRun;

// Frames as the harness counts them: the loading picture is 1, and the title's
// first frame is seen presented at 2.
constexpr int kFirstTitleFrame = 2;

TEST(TitleProgram, AHeldTabKeyTurnsThePageOnceUntilEveryTabInputIsUp) {
  ProgramRun p;
  // At the end of the slide an 800 x 600 window's panel spans x 860-1275.
  p.player.holds = {
      {vk::Digit3, 40, 70}, {vk::Digit1, 50, 55},   // 1 pressed while 3 is still held: nothing
      {vk::F1, 80, 82},                             // all released before: Hiscore
      {vk::Digit2, 90, 92}, {vk::F2, 95, 97},       // no middle tab
      {vk::F3, 100, 130}, {vk::Digit1, 110, 112},
      {kMouseLeft, 140, 143},                       // the middle third of the strip: nothing
      {kMouseLeft, 150, 153},                       // on "1.Hiscore": Hiscore
      {vk::Escape, 170, 172}};
  p.player.moves = {{135, {1050, 30}}, {145, {900, 30}}};
  std::vector<std::pair<int, int>> pages;   // frame, page
  std::vector<std::pair<int, int>> plays;   // frame, effects played so far
  for (int f : {45, 60, 75, 85, 93, 98, 105, 125, 138, 144, 156}) {
    p.player.actions.push_back({f, [&pages, &plays, f] {
                                  pages.push_back({f, Front.FrontPage});
                                  plays.push_back({f, SfxSlotCounter});
                                }});
  }
  ASSERT_TRUE(p.Start());
  const std::vector<std::pair<int, int>> want = {{45, 2}, {60, 2}, {75, 2}, {85, 0}, {93, 0}, {98, 0},
                                                 {105, 2}, {125, 2}, {138, 2}, {144, 2}, {156, 0}};
  EXPECT_EQ(pages, want);
  // One effect for each page turn, none for the held frames.
  ASSERT_EQ(plays.size(), want.size());
  EXPECT_EQ(plays[2].second - plays[0].second, 0) << "3 held over 30 frames played once";
  EXPECT_EQ(plays[3].second - plays[2].second, 1);
  EXPECT_EQ(plays[5].second - plays[3].second, 0) << "2 and F2 play nothing";
  EXPECT_EQ(plays[7].second - plays[5].second, 1);
  EXPECT_EQ(plays[9].second - plays[7].second, 0) << "a click between the tabs plays nothing";
  EXPECT_EQ(plays[10].second - plays[9].second, 1);
}

// The slide: 32 frames into place after start-up and again after a game.
TEST(TitleProgram, ThePanelSlidesInOverExactly32FramesAfterStartUpAndAfterEachGame) {
  ProgramRun p;
  // Without its level file a started game ends at once.
  std::filesystem::remove(p.run.Files() + GameFolder() + "levs.png");
  p.player.holds = {{vk::Z, 60, 62}, {vk::Escape, 140, 142}};
  std::vector<int> slides(130, -1);
  for (int f = kFirstTitleFrame; f < 130; ++f)
    p.player.actions.push_back({f, [&slides, f] { slides[f] = Front.PanelSlide; }});
  // The graph's scroll and selection restart with the slide.
  int scrollAfter = -1, selectionAfter = -1;
  p.player.actions.push_back({58, [] {
                                GraphScroll = 40;
                                SelectionIndex = 1003;
                              }});
  p.player.actions.push_back({80, [&] {
                                scrollAfter = GraphScroll;
                                selectionAfter = SelectionIndex;
                              }});
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(scrollAfter, 0);
  EXPECT_EQ(selectionAfter, 0);
  // What frame f drew with is seen once it is presented: the loading
  // picture is frame 1, so the title's first frame is seen at frame 2.
  std::vector<int> want;
  for (int i = 1; i <= 34; ++i) want.push_back(std::min(i, 32));
  const std::vector<int> afterStart(slides.begin() + kFirstTitleFrame, slides.begin() + kFirstTitleFrame + 34);
  EXPECT_EQ(afterStart, want);
  // Z goes down at 60; the game starts in the next title frame and ends at
  // once, and that frame is drawn with the slide back at 0.
  const auto restart = std::find(slides.begin() + 60, slides.end(), 0);
  ASSERT_NE(restart, slides.end()) << "the slide restarted after the game";
  EXPECT_LE(restart - slides.begin(), 63);
  const std::vector<int> afterGame(restart + 1, restart + 35);
  EXPECT_EQ(afterGame, want);
}

TEST(TitleProgram, AClickOnPlaySelectsTheModeWithOneEffect) {
  ProgramRun p;
  // "Play" stands at (332, 680), 200 x 40, once the slide is over.
  p.player.moves = {{50, {360, 700}}};
  p.player.holds = {{kMouseLeft, 60, 75}, {vk::Escape, 100, 102}};
  int before = -1, after = -1, latched = -1, mode = -1, effect98 = -1;
  plat::ChannelState played;
  p.player.actions.push_back({58, [&] { before = SfxSlotCounter; }});
  p.player.actions.push_back({70, [&] {
                                after = SfxSlotCounter;
                                latched = Front.TabLatch;
                                mode = CurrentGameMode;
                                effect98 = SfxSounds[98];
                                played = plat::TestChannelState(ChannelSlots[SfxSlotCounter]);
                              }});
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(after - before, 1) << "one effect for a held click";
  EXPECT_EQ(latched, 1);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(played.sound, effect98);
  EXPECT_NE(effect98, 0);
  EXPECT_FLOAT_EQ(played.rate, 1.0f);
}

}  // namespace
