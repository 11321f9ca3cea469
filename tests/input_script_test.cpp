// The stored-input reader and writer shared by the level scripts, the
// records' replays and the demos.
#include "util/input_script.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tests/harness.h"

// Every allocation of this test program counted, so a read's peak is known.
namespace {
// HeldBytes is the total usable size of every block handed out by the replaced operator new and
// not yet freed. PeakBytes is the highest HeldBytes has reached since a test last set it to the
// current count.
size_t HeldBytes = 0, PeakBytes = 0;
}  // namespace
// Adding malloc_usable_size, not the requested size, keeps the amount added here equal to the
// amount delete subtracts for the same block. A zero-byte request asks malloc for 1 byte, so a
// null result can only mean failure.
void* operator new(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  HeldBytes += malloc_usable_size(p);
  PeakBytes = std::max(PeakBytes, HeldBytes);
  return p;
}
void operator delete(void* p) noexcept {
  if (p) HeldBytes -= malloc_usable_size(p);
  std::free(p);
}
// The sized form ignores its size and forwards, so every delete measures the block the same way.
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {
// One flag letter per bit, in bit order. The cases read "2 RZ" as 6 and "1 J" as 8, and the writer
// turns 15 into "LRZJ", so L=1, R=2, Z=4 and J=8.
const std::string kLetters = "LRZJ";

// frames is compared exactly only when it is non-empty or lines is empty. A readable case with
// lines but no frames is checked by count against MaxScriptFrames.
struct ScriptCase {
  const char* name;
  std::vector<std::string> lines;
  bool reads;
  std::vector<uint32_t> frames;   // when it reads
};

// A line is a count, one run of blanks, then either "-" or flag letters. "3 -" expands to three
// zero frames. The limit is on the running total: 432000 + 432000 reads, while 864000 + 1 is
// refused, so MaxScriptFrames is 864000.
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
    // Junk frames show that a good read replaces them rather than appending, and that a refused
    // read clears them.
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

// A note is a comment whose key ends at the first colon. Its value is the rest after ": ", so
// "Ann: the second" keeps its own colon. The blank after "#" is optional. A comment with no colon
// is skipped, and the first comment line counts as the heading, not a note.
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
  // Setting an existing key replaces its value, and a new key is added.
  SetScriptNote(script, "Score", "50");
  SetScriptNote(script, "Level", "2");
  EXPECT_EQ(ScriptNote(script, "Score"), "50");
  EXPECT_EQ(ScriptNote(script, "Level"), "2");
}

// The runs here are 2×0, 3×1, 1×15, 1×2, 1×0, written as "2 -", "3 L", "1 LRZJ", "1 R", "1 -".
// That puts "1 LRZJ" third from the end. The notes, including one with a blank and "|", come back
// unchanged.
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

// Damaged files as a crash or a full disk leave them, and the largest input
// four hours can make: read as they stream by, none costs more than a few
// MB (the frames held and one line), and every damaged one is refused.
TEST(InputScript, AFileIsReadAsItStreamsByWithinAFewMegabytes) {
  const std::string folder = harness::MakeTempFolder();
  std::string fourHours;
  // Alternating "1 RJ" and "1 L" keeps neighbouring frames unequal, so no two lines merge and
  // there is one CRLF line per frame. Frame 1 is L, which is 1.
  for (size_t f = 0; f < MaxScriptFrames; ++f) fourHours += f % 2 ? "1 L\r\n" : "1 RJ\r\n";
  struct FileCase {
    const char* name;
    std::string bytes;
    bool reads;
  };
  const FileCase cases[] = {
      {"32 MB of newlines", std::string(size_t{32} << 20, '\n'), false},
      {"newlines up to the size a file may have", std::string(MaxScriptFileBytes(kLetters), '\n'), false},
      {"one comment as long as a file may be", std::string(MaxScriptFileBytes(kLetters), '#'), false},
      {"short comments, line after line", [] {
         std::string s;
         for (int i = 0; i < 500000; ++i) s += "# Name: x\n";
         return s;
       }(), false},
      {"one line of 3 MB", "1 R\n# " + std::string(size_t{3} << 20, 'x') + "\n1 L\n", false},
      {"a bad line after good ones", "# Timestamp: 5\n1000 R\nx y\n" + std::string(size_t{4} << 20, '\n'), false},
      {"four hours, a line per frame", fourHours, true},
      {"four hours and a frame", fourHours + "1 L\n", false},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "run.keys";
    harness::WriteFile(path, c.bytes);
    InputScript script;
    script.frames = {9};
    const size_t before = HeldBytes;
    // Resetting the peak to the current count makes PeakBytes - before the most the read held on
    // top of what was already allocated.
    PeakBytes = HeldBytes;
    const plat::FileResult read = ReadInputScriptFile(path, kLetters, script);
    const size_t peak = PeakBytes - before;
    EXPECT_EQ(static_cast<bool>(read), c.reads) << read.reason;
    EXPECT_LE(peak, size_t{8} << 20) << "bytes held at most while reading";
    if (c.reads) {
      EXPECT_EQ(script.frames.size(), MaxScriptFrames);
      EXPECT_EQ(script.frames[1], 1u);
    } else {
      EXPECT_FALSE(read.reason.empty());
      EXPECT_TRUE(script.frames.empty() && script.notes.empty()) << "a refused file leaves nothing half-read";
    }
  }
  InputScript script;
  // A file that does not exist fails with missing set, which tells it apart from a damaged file.
  const plat::FileResult missing = ReadInputScriptFile(folder + "none.keys", kLetters, script);
  EXPECT_FALSE(missing);
  EXPECT_TRUE(missing.missing);
}

// A stored input carries a handful of notes: a file of many keeps the first.
TEST(InputScript, NotesAreBounded) {
  std::vector<std::string> lines;
  // This gives ten more distinct notes than the limit. The extras are dropped, not refused, and
  // the first ones are kept.
  for (size_t i = 0; i < MaxScriptNotes + 10; ++i) lines.push_back("# Key" + std::to_string(i) + ": v");
  lines.push_back("# Long: " + std::string(MaxNoteBytes, 'x'));
  lines.push_back("1 L");
  InputScript script;
  std::string error;
  ASSERT_TRUE(ReadInputScript(lines, kLetters, script, error)) << error;
  EXPECT_EQ(script.notes.size(), MaxScriptNotes);
  EXPECT_EQ(ScriptNote(script, "Key0"), "v");
  EXPECT_EQ(ScriptNote(script, "Long"), "");
}

}  // namespace
