// The level tool: every map character comes out in the colour the game's
// level reader turns back into that tile, and a bad map stops the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>

#include "level_decoding.h"
#include "platform/video/png_reader.h"
#include "tests/stored_png.h"

namespace fs = std::filesystem;

namespace {

// Beside the built tree, by its absolute path: the test may run in any folder.
fs::path LevelsTool() { return fs::path(POGWIN_RUNTIME_DIR).parent_path() / "tools" / "levels_264"; }

struct Scratch {
  fs::path dir;
  Scratch() {
    dir = fs::temp_directory_path() /
          ("level_tool_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "maps");
  }
  ~Scratch() { fs::remove_all(dir); }
  void Map(const std::string& name, const std::string& text) const {
    std::ofstream(dir / "maps" / name, std::ios::binary) << text;
  }
  // Runs the tool on the maps; its exit code, with what it printed in `said`.
  int Run(std::string& said) const {
    const std::string cmd = "\"" + LevelsTool().string() + "\" \"" + (dir / "maps").string() + "\" \"" +
                            (dir / "levs.png").string() + "\" \"" + (dir / "hints.txt").string() + "\" >\"" +
                            (dir / "said.txt").string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "said.txt");
    said.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Pixels of level cell `cell` of the written picture.
  std::array<uint32_t, 256> Cell(int cell) const {
    const std::vector<uint8_t> bytes = storedpng::ReadBytes((dir / "levs.png").string());
    plat::detail::DecodedPng png;
    std::array<uint32_t, 256> pixels{};
    if (!plat::detail::DecodePng(bytes.data(), bytes.size(), true, png) || png.width != 320 || png.height != 320) return pixels;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        pixels[size_t(y * 16 + x)] = png.argb[size_t((16 * (cell / 20) + y) * 320 + 16 * (cell % 20) + x)];
    return pixels;
  }
};

std::string Rows(const std::string& first, int count = 16) {
  std::string text = "# a comment line\n" + first + "\n";
  for (int i = 1; i < count; ++i) text += "................\n";
  return text;
}

TEST(LevelTool, EveryCharacterDecodesToItsTile) {
  Scratch s;
  s.Map("01.map", Rows(".^!VHvh=gX~SE*.."));
  s.Map("02.map", Rows("E..............S"));
  std::string said;
  ASSERT_EQ(s.Run(said), 0) << said;
  const DecodedLevel one = DecodeLevel(s.Cell(0));
  const int expected[16] = {0, 41, 61, 30, 31, 32, 33, 24, 22, 29, 81, 0, 27, 26, 0, 0};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(one.tiles[size_t(x)], expected[x]) << "column " << x;
  for (int i = 16; i < 256; ++i) EXPECT_EQ(one.tiles[size_t(i)], 0) << "cell " << i;
  EXPECT_TRUE(one.hasStart);
  EXPECT_EQ(one.startX, 16 * 11);
  EXPECT_EQ(one.startY, 0);
  EXPECT_FALSE(one.completion);
  // Name order, then the completion cell right after the last level.
  const DecodedLevel two = DecodeLevel(s.Cell(1));
  EXPECT_EQ(two.tiles[0], 27);
  EXPECT_EQ(two.startX, 16 * 15);
  EXPECT_FALSE(two.completion);
  EXPECT_TRUE(DecodeLevel(s.Cell(2)).completion);
  EXPECT_FALSE(DecodeLevel(s.Cell(3)).completion);
}

TEST(LevelTool, BadMapsStopTheBuildWithTheLineAtFault) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"short row", Rows("S..E..........."), "01.map:2: row has 15 characters, not 16"},
      {"long row", Rows("S..E............."), "01.map:2: row has 17 characters, not 16"},
      {"unknown tile", Rows("S..E.....Q......"), "01.map:2: unknown tile 'Q' in column 10"},
      {"too few rows", Rows("S..E............", 15), "01.map: has 15 rows, not 16"},
      {"too many rows", Rows("S..E............", 17), "01.map:18: more than 16 rows"},
      {"no start", Rows("...E............"), "needs one start 'S' and an exit 'E' (has 0 and 1)"},
      {"two starts", Rows("S..E..........S."), "needs one start 'S' and an exit 'E' (has 2 and 1)"},
      {"no exit", Rows("S..............."), "needs one start 'S' and an exit 'E' (has 1 and 0)"},
      {"hint past the last column", "hint 16 2 {jump} jumps\n" + Rows("S..E............"),
       "01.map:1: a hint needs a column 0-15 and a visible row 0-13"},
      {"hint below the field", "hint 2 14 {jump} jumps\n" + Rows("S..E............"),
       "01.map:1: a hint needs a column 0-15 and a visible row 0-13"},
      {"hint without a place", "hint {jump} jumps\n" + Rows("S..E............"),
       "01.map:1: a hint needs a column 0-15 and a visible row 0-13"},
      {"hint without a text", "hint 2 3   \n" + Rows("S..E............"), "01.map:1: a hint needs a text"},
  };
  for (const Case& c : cases) {
    Scratch s;
    s.Map("01.map", c.text);
    std::string said;
    EXPECT_EQ(s.Run(said), 1) << c.what;
    EXPECT_NE(said.find(c.message), std::string::npos) << c.what << ": " << said;
    EXPECT_FALSE(fs::exists(s.dir / "levs.png")) << c.what;
  }
}

// Hints keep their text as written (the game fills in the key names) and
// are numbered by the level they belong to, in name order.
TEST(LevelTool, HintsAreWrittenWithTheirLevelAndPlace) {
  Scratch s;
  s.Map("01.map", "hint 1 7 {left} and {right} walk\nhint 5 9 {jump} jumps\n" + Rows("S..E............"));
  s.Map("02.map", Rows("S..E............"));
  s.Map("03.map", "# a comment\nhint 15 13 Hold {run}\n" + Rows("S..E............"));
  std::string said;
  ASSERT_EQ(s.Run(said), 0) << said;
  std::ifstream in(s.dir / "hints.txt", std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(text, "1 1 7 {left} and {right} walk\r\n1 5 9 {jump} jumps\r\n3 15 13 Hold {run}\r\n");
  // The hint lines are not rows: the level under them is unchanged.
  EXPECT_EQ(DecodeLevel(s.Cell(2)).tiles[3], 27);
}

}  // namespace
