// The Hiscore page's table: the placing of the best 25, the pruning of a
// table's old records, the graph's scale and the pointer's selection, on a
// headless 1280 x 960 canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/common_assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "platform/testing/testing.h"
#include "screens/score_display.h"
#include "scores/replay_file.h"
#include "scores/scores.h"
#include "tests/harness.h"
#include "util/game_identity.h"

namespace {

constexpr int kX = 860, kWidth = 415;   // the panel of an 800 x 600 window
constexpr int W = 1280, B = 950;        // canvas width and the graph's bottom line

// A record of the table (level 0, mode, flags 0) with a name, a score and an age.
std::shared_ptr<Scores> Record(const std::string& name, int64_t score, int64_t timestamp, int mode = 0) {
  auto r = std::make_shared<Scores>();
  r->Name = name;
  r->Score = score;
  r->Timestamp = timestamp;
  r->GameMode = mode;
  return r;
}

std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  for (int p = 1; p <= 25; ++p)
    if (TopSlots[p]) names.push_back(TopSlots[p]->Name);
  return names;
}

// Whether anything but black shows on the canvas, sampled every 3 pixels.
bool AnyInk() {
  for (int y = 0; y < 960; y += 3)
    for (int x = 0; x < W; x += 3)
      if (plat::TestReadPixel(x, y) != 0) return true;
  return false;
}

class ScoreDisplay : public harness::HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    plat::CloseDisplay();
    ASSERT_TRUE(plat::OpenDisplay(W, 960, 0, 60));
    VirtualWidth = W;
    VirtualHeight = 960;
    plat::SetVirtualResolution(W, 960);
    MakeScoreDisplay();
    MouseX = MouseY = 0;
  }
  // One frame of the page: the table drawn in full, then presented.
  void DrawFrame(ScoresList& list, bool full = true) {
    plat::ClearScreen();
    DrawScoreTable(list, kX, kWidth, 0, 0, 0, full);
    plat::PresentFrame();
  }
};

TEST_F(ScoreDisplay, PlacesTheBest25WithTheNewerOfEqualScoresAbove) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int64_t>> newestFirst;
    std::vector<std::string> listed;
  };
  // 26 records rising with age, and 26 falling with age: either way the
  // lowest is left out.
  std::vector<std::pair<std::string, int64_t>> rising, falling;
  std::vector<std::string> best25;
  for (int i = 1; i <= 26; ++i) rising.push_back({"r" + std::to_string(i), 100 * i});
  for (int i = 26; i >= 1; --i) falling.push_back({"r" + std::to_string(i), 100 * i});
  for (int i = 26; i >= 2; --i) best25.push_back("r" + std::to_string(i));
  const Case cases[] = {
      {"equal scores", {{"new", 50}, {"mid", 70}, {"old", 50}}, {"mid", "new", "old"}},
      {"three equal", {{"a", 5}, {"b", 5}, {"c", 5}}, {"a", "b", "c"}},
      {"rising with age", {{"a", 1}, {"b", 2}, {"c", 3}}, {"c", "b", "a"}},
      {"the 26th is not listed (newest lowest)", rising, best25},
      {"the 26th is not listed (oldest lowest)", falling, best25},
      {"empty table", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool full : {false, true}) {
      ScoresList list;
      int64_t age = 1000;
      for (const auto& [name, score] : c.newestFirst) list.push_back(Record(name, score, age--));
      // Records of another table interleaved: never placed.
      list.insert(list.begin(), Record("other mode", 1 << 30, 2000, 1));
      DrawFrame(list, full);
      EXPECT_EQ(ListedNames(), c.listed) << (full ? "full" : "not full");
      if (!full) {
        EXPECT_FALSE(AnyInk()) << "a table not drawn in full draws nothing";
      }
    }
  }
}

// 60 records of the table; the 10 oldest score least, so none is in the best 25.
struct PruneCase {
  const char* name;
  bool full;
  int oldStar;          // 0 none; else the n-th newest scores highest of all
  size_t tableLeft;
};

TEST_F(ScoreDisplay, AFullDisplayRemovesTheTablesRecordsPastTheNewest50OutsideTheBest25) {
  const PruneCase cases[] = {
      {"full", true, 0, 50},
      {"not full", false, 0, 60},
      {"full, an old record in the best 25 stays", true, 55, 51},
      {"full, the oldest in the best 25 stays", true, 60, 51},
  };
  for (const PruneCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScoresList list;
    for (int n = 1; n <= 60; ++n) {
      list.push_back(Record("t" + std::to_string(n), n <= 50 ? 2000 - n : n - 50, 10000 - n));
      // Old records of two other tables: never pruned by this table's display.
      if (n % 3 == 0) list.push_back(Record("m1", 1, 10000 - n, 1));
      if (n > 40) list.push_back(Record("flags", 1, 10000 - n, 0)), list.back()->GameFlags = 1;
    }
    if (c.oldStar) {
      for (auto& r : list)
        if (r->Name == "t" + std::to_string(c.oldStar)) r->Score = 1000000;
    }
    const size_t others = list.size() - 60;
    DrawFrame(list, c.full);
    size_t table = 0, other = 0;
    for (const auto& r : list) (r->GameMode == 0 && r->GameFlags == 0 ? table : other) += 1;
    EXPECT_EQ(table, c.tableLeft);
    EXPECT_EQ(other, others);
    // The newest 50 always stay, in their order.
    for (int n = 1; n <= 50; ++n) {
      bool found = false;
      for (const auto& r : list) found = found || r->Name == "t" + std::to_string(n);
      EXPECT_TRUE(found) << n;
    }
    if (c.oldStar) {
      bool kept = false;
      for (const auto& r : list) kept = kept || r->Name == "t" + std::to_string(c.oldStar);
      EXPECT_TRUE(kept);
    }
  }
}

TEST_F(ScoreDisplay, APrunedRecordsReplayGoesWithIt) {
  ASSERT_TRUE(plat::ChangeDir(mode.programFolder));
  ASSERT_TRUE(plat::MakeFolder(ReplayFolderName));
  ScoresList list;
  for (int n = 1; n <= 60; ++n) {
    list.push_back(Record("t" + std::to_string(n), n <= 50 ? 2000 - n : n - 50, 10000 - n));
    harness::WriteFile(mode.programFolder + ReplayFileName(*list.back()), "1 -\r\n");
  }
  const ScoresList before = list;
  DrawFrame(list);
  ASSERT_EQ(list.size(), 50u);
  for (const auto& r : before) {
    bool kept = false;
    for (const auto& k : list) kept = kept || k == r;
    EXPECT_EQ(plat::FileExists(ReplayFileName(*r)), kept) << r->Name;
  }
}

// The graph's line between the two newest points, read a few pixels left
// of the newest column (at W - 24).
uint32_t PixelLeftOfNewest(int y) { return plat::TestReadPixel(W - 28, y); }

bool Reddish(uint32_t p) { return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 160 && (p & 255) < 120; }

TEST_F(ScoreDisplay, AnAllZeroTableDrawsItsGraphOnTheBottomLine) {
  ScoresList list = {Record("a", 0, 3), Record("b", 0, 2), Record("c", 0, 1)};
  DrawFrame(list);
  // A line on y = B covers the pixel row just above or on it.
  EXPECT_TRUE(Reddish(PixelLeftOfNewest(B - 1)) || Reddish(PixelLeftOfNewest(B)));
  for (int y = B - 152; y < B - 2; ++y) EXPECT_FALSE(Reddish(PixelLeftOfNewest(y))) << y;
}

TEST_F(ScoreDisplay, TheBestScoreStandsAtTheTopOfTheGraph) {
  // Equal scores: a level line at the top, 150 pixels above the bottom.
  ScoresList list = {Record("a", 7, 3), Record("b", 7, 2), Record("c", 5, 1)};
  DrawFrame(list);
  EXPECT_FALSE(Reddish(PixelLeftOfNewest(B - 1)) || Reddish(PixelLeftOfNewest(B)));
  bool top = false;
  for (int y = B - 151; y <= B - 149; ++y) top = top || ((PixelLeftOfNewest(y) >> 16) & 255) > 200;
  EXPECT_TRUE(top);
}

TEST_F(ScoreDisplay, ThePointerPicksARecordAndAClickKeepsIt) {
  ScoresList list;
  for (int n = 1; n <= 5; ++n) list.push_back(Record("n" + std::to_string(n), 10 * n, 100 - n));
  struct Step {
    const char* what;
    int mouseX, mouseY;
    bool click;
    const char* selected;   // nullptr: none
    int index;              // SelectionIndex afterwards
  };
  const int row2 = B - 579 + 17 + 5;   // list place 2 is "n4" (40)
  const Step steps[] = {
      {"nothing under the pointer", 10, 10, false, nullptr, 0},
      {"hover over place 2", kX + 50, row2, false, "n4", 0},
      {"click place 2", kX + 50, row2, true, "n4", 1002},
      {"away: the click is remembered", 10, 10, false, "n4", 1002},
      {"hover the graph's third column", W - 24 - 36, B - 20, false, "n3", 1002},
      {"click it", W - 24 - 36, B - 20, true, "n3", 3},
      {"away again", 10, 10, false, "n3", 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    MouseX = s.mouseX;
    MouseY = s.mouseY;
    plat::TestSetMouseButton(1, s.click);
    plat::MouseDown(1);
    DrawFrame(list);
    // The details box: white at alpha 0.6 over the black canvas.
    const uint32_t box = plat::TestReadPixel(kX + 200, B - 645);
    if (s.selected) {
      ASSERT_TRUE(SelectedEntry);
      EXPECT_EQ(SelectedEntry->Name, s.selected);
      EXPECT_NEAR(static_cast<int>(box & 255), 153, 3);
    } else {
      EXPECT_FALSE(SelectedEntry);
      EXPECT_EQ(box, 0u);
    }
    EXPECT_EQ(SelectionIndex, s.index);
  }
}

TEST_F(ScoreDisplay, HoldingThePointerAtAnEndScrollsTheGraph8PixelsAFrameWithin0To1000) {
  ScoresList list = {Record("a", 1, 1)};
  MouseX = W - kWidth - 20;   // the older end
  MouseY = B - 20;
  for (int i = 0; i < 130; ++i) DrawFrame(list);
  EXPECT_EQ(GraphScroll, 1000);
  MouseX = W - 20;            // the newer end
  DrawFrame(list);
  EXPECT_EQ(GraphScroll, 992);
  for (int i = 0; i < 130; ++i) DrawFrame(list);
  EXPECT_EQ(GraphScroll, 0);
}

// A score file edited by hand may hold any 64-bit score: the best still
// stands at the top of the graph, and nothing overflows.
// The details box spans kX + 3 to kX + 3 + kWidth; a name of any length is
// cut to it, so the box's last pixels on the name's row keep the box colour.
TEST_F(ScoreDisplay, ALongNameIsCutToTheDetailsBox) {
  for (const std::string& name : {std::string(60, 'W'), std::string(25, 'm'), std::string("Ada")}) {
    SCOPED_TRACE(name);
    ScoresList list = {Record(name, 500, 1)};
    MouseX = kX + 50;
    MouseY = B - 579 + 5;   // over list place 1: its details show
    DrawFrame(list);
    const int right = kX + 3 + kWidth;
    int ink = 0, box = 0;
    for (int y = B - 715; y < B - 700; ++y)
      for (int x = right - 8; x < right; ++x) {
        const uint32_t p = plat::TestReadPixel(x, y);
        ink += (p & 255) < 100;   // the name's olive ink has no blue; the pale box has much
        box += (p & 255) >= 100;
      }
    EXPECT_EQ(ink, 0);
    EXPECT_GT(box, 0);
  }
}

// A game that keeps replays says of a record without one "Replay missing",
// in red at the details' bottom right; a game that keeps none (the starter)
// has no replay line to show.
TEST_F(ScoreDisplay, AReplayLineShowsOnlyForAGameThatKeepsReplays) {
  const bool keeps = GameKeepsReplays;
  for (const bool keepsReplays : {true, false}) {
    SCOPED_TRACE(keepsReplays ? "keeps replays" : "keeps none");
    GameKeepsReplays = keepsReplays;
    MakeScoreDisplay();
    ScoresList list = {Record("Ada", 500, 64632686400)};
    MouseX = kX + 50;
    MouseY = B - 579 + 5;
    DrawFrame(list);
    int red = 0;
    for (int y = B - 583 - 24; y < B - 583; ++y)
      for (int x = kX + kWidth + 1 - 220; x <= kX + kWidth; ++x) {
        const uint32_t p = plat::TestReadPixel(x, y);
        red += int((p >> 16) & 255) > int((p >> 8) & 255) + 40;
      }
    if (keepsReplays) EXPECT_GT(red, 20);
    else EXPECT_EQ(red, 0);
  }
  GameKeepsReplays = keeps;
}

// The details' date must not read "I3-I2-2026, I7:3I:38": it is drawn in
// the shipped face whose 1 is unlike I, not in the primary face of slot 3.
TEST_F(ScoreDisplay, TheDateDrawsItsDigitsUnlikeLetters) {
  const std::string common = harness::RuntimeFolder() + "Files/Common/";
  FontSlots[3] = plat::LoadFont(common + "SVBasicManual.ttf", 16);
  DigitsFont = plat::LoadFont(common + "B612-Regular.otf", 16);
  ASSERT_NE(DigitsFont, 0) << "B612-Regular.otf ships in Files/Common/";
  const auto inkOf = [](int font, const std::string& text) {
    plat::ClearScreen();
    ResetDrawState();
    plat::SetFont(font);
    plat::DrawText(text, 10, 10);
    plat::PresentFrame();
    std::vector<uint32_t> ink;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) ink.push_back(plat::TestReadPixel(x, y) & 0xffffff);
    return ink;
  };
  const auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  };
  EXPECT_GT(differing(inkOf(DigitsFont, "1"), inkOf(DigitsFont, "I")), 20);
  const auto dateInk = [] {
    ScoresList list = {Record("Ada", 500, 64632686400)};
    MakeScoreDisplay();
    MouseX = kX + 50;
    MouseY = B - 579 + 5;
    plat::ClearScreen();
    DrawScoreTable(list, kX, kWidth, 0, 0, 0, true);
    plat::PresentFrame();
    std::vector<uint32_t> ink;
    for (int y = B - 583 - 24; y < B - 583; ++y)
      for (int x = kX + 9; x < kX + 209; ++x) ink.push_back(plat::TestReadPixel(x, y) & 0xffffff);
    return ink;
  };
  const std::vector<uint32_t> shown = dateInk();
  const int digits = DigitsFont;
  DigitsFont = 0;   // as when it did not load: slot 3 stands in
  const std::vector<uint32_t> inPrimary = dateInk();
  DigitsFont = digits;
  EXPECT_GT(differing(shown, inPrimary), 100) << "the date is drawn in the digits' face";
}

TEST_F(ScoreDisplay, FitTextCutsWithTwoDotsOnlyWhatDoesNotFit) {
  plat::SetFont(0);
  const std::string longName(60, 'W');
  EXPECT_EQ(FitText("Ada", 200), "Ada");
  EXPECT_EQ(FitText("", 10), "");
  const std::string cut = FitText(longName, 100);
  ASSERT_GE(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 2), "..");
  EXPECT_LE(plat::TextWidth(cut), 100);
  const std::string oneMore = longName.substr(0, cut.size() - 1) + "..";
  EXPECT_GT(plat::TextWidth(oneMore), 100) << "as much of the name as fits is kept";
}

TEST_F(ScoreDisplay, ExtremeScoresDrawWithoutOverflow) {
  ScoresList list = {Record("max", INT64_MAX, 4), Record("max2", INT64_MAX, 3), Record("min", INT64_MIN, 2),
                     Record("third", INT64_MAX / 3, 1)};
  DrawFrame(list);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"max", "max2", "third", "min"}));
  bool top = false;
  for (int y = B - 151; y <= B - 149; ++y) top = top || ((PixelLeftOfNewest(y) >> 16) & 255) > 200;
  EXPECT_TRUE(top);
}

}  // namespace
