// The stored-input reader and writer shared by the level scripts, the
// records' replays and the demos.
#include "util/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const std::string kLetters = "LRZJ";

struct ScriptCase {
  const char* name;
  std::vector<std::string> lines;
  bool reads;
  std::vector<uint32_t> frames;   // when it reads
};

const ScriptCase kCases[] = {
    {"runs and none", {"3 -", "2 RZ", "1 J"}, true, {0, 0, 0, 6, 6, 8}},
    {"letters in any order", {"1 JZRL"}, true, {15}},
    {"comments, notes and empty lines skipped", {"# Level: 3", "", "   ", "#", "2 L", "# later"}, true, {1, 1}},
    {"blanks around the fields", {"  2\tR  "}, true, {2, 2}},
    {"no lines at all", {}, true, {}},
    {"zero frames", {"0 R"}, false, {}},
    {"negative frames", {"-1 R"}, false, {}},
    {"no flags", {"5"}, false, {}},
    {"no count", {"R"}, false, {}},
    {"a letter the game has not", {"2 RX"}, false, {}},
    {"none mixed with letters", {"2 R-"}, false, {}},
    {"a word after the flags", {"2 R J"}, false, {}},
    {"count glued to flags", {"2R"}, false, {}},
    {"a bad line after good ones", {"2 R", "x y"}, false, {}},
    {"a count past four hours", {"864001 R"}, false, {}},
    {"lines adding up past four hours", {"864000 R", "1 L"}, false, {}},
    {"a count too long for any integer", {"99999999999999999999999 R"}, false, {}},
    {"exactly four hours", {"432000 R", "432000 L"}, true, {}},
};

TEST(InputScript, ReadsWhatTheFormatAllowsAndRefusesTheRest) {
  for (const ScriptCase& c : kCases) {
    SCOPED_TRACE(c.name);
    InputScript script;
    script.frames = {9, 9};
    std::string error;
    const bool reads = ReadInputScript(c.lines, kLetters, script, error);
    EXPECT_EQ(reads, c.reads) << error;
    if (!reads) {
      EXPECT_FALSE(error.empty());
      EXPECT_TRUE(script.frames.empty()) << "a refused script leaves nothing half-read";
    } else if (!c.frames.empty() || c.lines.empty()) {
      EXPECT_EQ(script.frames, c.frames);
    } else {
      EXPECT_EQ(script.frames.size(), MaxScriptFrames);
    }
  }
}

TEST(InputScript, ErrorNamesTheLine) {
  InputScript script;
  std::string error;
  ASSERT_FALSE(ReadInputScript({"# c", "2 R", "2 Q"}, kLetters, script, error));
  EXPECT_EQ(error.rfind("line 3:", 0), 0u) << error;
}

TEST(InputScript, NotesAreKeyColonValueComments) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(ReadInputScript({"# Held actions, run-length: FRAMES FLAGS", "# Name: Ann: the second",
                               "#Score: 1200", "# Timestamp: 64632686400", "# not a note", "1 -"},
                              kLetters, script, error));
  EXPECT_EQ(ScriptNote(script, "Name"), "Ann: the second");
  EXPECT_EQ(ScriptNote(script, "Score"), "1200");
  EXPECT_EQ(ScriptNote(script, "Timestamp"), "64632686400");
  EXPECT_EQ(ScriptNote(script, "Held actions, run-length"), "") << "the heading is no note";
  EXPECT_EQ(ScriptNote(script, "Level"), "");
  SetScriptNote(script, "Score", "50");
  SetScriptNote(script, "Level", "2");
  EXPECT_EQ(ScriptNote(script, "Score"), "50");
  EXPECT_EQ(ScriptNote(script, "Level"), "2");
}

TEST(InputScript, WrittenLinesReadBackTheSame) {
  InputScript script;
  script.notes = {{"Level", "1"}, {"Name", "A b|c"}};
  script.frames = {0, 0, 1, 1, 1, 15, 2, 0};
  const std::vector<std::string> lines = InputScriptLines(script, kLetters);
  EXPECT_EQ(lines.back(), "1 -");
  EXPECT_EQ(lines[lines.size() - 3], "1 LRZJ");
  InputScript back;
  std::string error;
  ASSERT_TRUE(ReadInputScript(lines, kLetters, back, error)) << error;
  EXPECT_EQ(back.frames, script.frames);
  EXPECT_EQ(back.notes, script.notes);
}

}  // namespace
