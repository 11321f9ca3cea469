/*
 * Tests the settings file reader and writer. It checks the lines SettingsFileLines builds, the
 * bytes WriteSettingsFile puts on disk, and how ApplySettingsLine and ApplySettingsLines change
 * the global Settings and KeyBindings. It also covers how the audio driver index is chosen and how
 * ReadSettingsFile copes with oversized or damaged files. Each test starts from the MakeSettings
 * and MakeKeyBindings defaults in a fresh temporary folder whose Debug.txt receives the debug log,
 * so TakeLog can read back what was logged. The parameterised suites apply one line or one file
 * per case and compare whole records, so a wrongly changed field fails the case.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "util/debug_log.h"
#include "platform/platform.h"
#include "settings/controls.h"
#include "settings/settings.h"
#include "tests/harness.h"

// A mismatch names every field of both records.
void PrintTo(const SettingsRecord& s, std::ostream* os) {
  *os << "{Fullscreen " << s.Fullscreen << ", Widescreen " << s.Widescreen << ", GfxEngine "
      << s.GfxEngine << ", ResolutionIndex " << s.ResolutionIndex << ", Width " << s.Width
      << ", Height " << s.Height << ", SlowSystem " << s.SlowSystem << ", MasterVolume "
      << s.MasterVolume << ", SoundVolume " << s.SoundVolume << ", MusicVolume " << s.MusicVolume
      << ", AudioDriverIndex " << s.AudioDriverIndex << "}";
}

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Fresh settings and bindings, a private folder, and the log kept there.
class SettingsFileTest : public ::testing::Test {
 protected:
  // Runs before every test, so each test sees default globals and an empty log, whatever earlier
  // tests changed.
  void SetUp() override {
    MakeSettings();
    MakeKeyBindings();
    std::string pattern = (fs::temp_directory_path() / "pogwin-settings-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why the writable buffer of the string is
    // passed. A failure returns nullptr and stops the test before any file is touched.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    OpenDebugLog((dir_ / "Debug.txt").string());
  }
  // The log is closed before the folder is removed, so Debug.txt is not held open while it is
  // deleted.
  void TearDown() override {
    CloseDebugLog();
    fs::remove_all(dir_);
  }

  // The log lines written so far; the log starts anew afterwards.
  Lines TakeLog() {
    // Closing first makes every logged line reach the file before it is read.
    CloseDebugLog();
    Lines lines;
    // The file is read in binary mode so CR bytes survive, and each is then stripped by hand.
    // Lines ending in CRLF and lines ending in LF therefore compare alike.
    std::ifstream in(dir_ / "Debug.txt", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream split(bytes);
    // getline also returns a last line that has no newline. An empty log gives an empty vector.
    for (std::string line; std::getline(split, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    OpenDebugLog((dir_ / "Debug.txt").string());
    return lines;
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  void WriteBytes(const std::string& name, const std::string& bytes) const {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the caller reads it.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  std::string ReadBytes(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // The reading path ReadSettings takes, on a file of this folder.
  void ReadFile(const std::string& name, const Lines& drivers) {
    // An ASSERT inside a void helper ends only this helper. The calling test carries on and checks
    // whatever state the read left.
    ASSERT_TRUE(ReadSettingsFile(PathOf(name), drivers));
  }

  fs::path dir_;
};

// These are the only eight bindings that MakeKeyBindings sets, with table indexes 0, 3, 5, 8, 10,
// 11, 12 and 13, written in index order.
const Lines kDefaultKeyLines = {"Key=0,38",  "Key=3,37",  "Key=5,39",  "Key=8,40",
                                "Key=10,90", "Key=11,88", "Key=12,67", "Key=13,86"};

// The defaults with drivers A and B: Fullscreen 0, engine 0 as OpenGL, 800x600 and all volumes 50.
// No ESS line appears, the chosen driver comes first, and every driver name is then repeated as a
// "; " comment.
Lines DefaultFileLines() {
  Lines lines = {"[Graphics]", "Fullscreen = False", "GFX Engine = OpenGL", "Width=800",
                 "Height=600", "", "[Audio]", "Master = 50", "Sound = 50", "Music = 50",
                 "AudioDriver = A", "; AudioDriver = A", "; AudioDriver = B", "", "[Controls]"};
  lines.insert(lines.end(), kDefaultKeyLines.begin(), kDefaultKeyLines.end());
  return lines;
}

TEST_F(SettingsFileTest, DefaultsWriteTheseLines) {
  EXPECT_EQ(SettingsFileLines({"A", "B"}), DefaultFileLines());
}

TEST_F(SettingsFileTest, FileEndsEveryLineWithCrLfAndNothingAfter) {
  ASSERT_TRUE(WriteSettingsFile(PathOf("Setup.ini"), {"A", "B"}));
  std::string expected;
  // Every line, the last one included, is followed by CRLF. Nothing follows the final key line.
  for (const std::string& line : DefaultFileLines()) expected += line + "\r\n";
  EXPECT_EQ(ReadBytes("Setup.ini"), expected);
}

TEST_F(SettingsFileTest, WriterLinesFollowTheValues) {
  Settings.Fullscreen = 1;
  Settings.GfxEngine = 2;
  Settings.SlowSystem = 1;
  Settings.Width = 1024;
  Settings.MasterVolume = 0;
  Settings.AudioDriverIndex = 1;
  const Lines lines = SettingsFileLines({"A", "B"});
  // Takes the [Graphics] section plus its blank line. The ESS line makes it seven lines instead of
  // six.
  const Lines head(lines.begin(), lines.begin() + 7);
  EXPECT_EQ(head, (Lines{"[Graphics]", "Fullscreen = True", "GFX Engine = DX7", "Width=1024",
                         "Height=600",
                         "ESS=1 ; This is a slow system, and things must run a wee bit slower "
                         "for it.  Awww..",
                         ""}));
  // The ESS line shifts the audio section down by one. [Audio] moves from index 6 to 7, and Master
  // moves from 7 to 8.
  EXPECT_EQ(lines[8], "Master = 0");
  // Master is at 8, Sound at 9, Music at 10 and AudioDriver at 11. Index 1 names the second
  // driver, B.
  EXPECT_EQ(lines[11], "AudioDriver = B");

  Settings.GfxEngine = 1;
  // Engine value 1 is written as DX9, and 2 as DX7. The GFX line stays at index 2 whatever follows
  // it.
  EXPECT_EQ(SettingsFileLines({"A"})[2], "GFX Engine = DX9");
}

TEST_F(SettingsFileTest, ValuesTheWriterCannotNameReadBackAsDefaults) {
  Settings.Fullscreen = 2;
  Settings.GfxEngine = 5;
  Settings.SlowSystem = 2;
  Settings.AudioDriverIndex = 7;  // beyond the list
  const Lines lines = SettingsFileLines({"A", "B"});
  // No Fullscreen or GFX Engine line is written for the values 2 and 5, so Width follows straight
  // after the header. SlowSystem 2 writes no ESS line either.
  EXPECT_EQ(lines[1], "Width=800");
  EXPECT_EQ(lines[4], "[Audio]");
  // The [Graphics] header, Width, Height, the blank line, [Audio] and the three volumes take
  // indexes 0 to 7. The out-of-range driver index writes an empty name at index 8.
  EXPECT_EQ(lines[8], "AudioDriver = ");
  MakeSettings();
  // The missing lines leave the defaults. The empty driver name matches no driver but still counts
  // as named, so no automatic choice replaces index 0.
  ApplySettingsLines(lines, {"A", "B"});
  EXPECT_EQ(Settings, SettingsRecord{});
}

// One line's effect on the fields and on the log.
struct LineCase {
  const char* line;
  int SettingsRecord::*field;  // nullptr: no field changes
  int value;
  // The exact log lines this one line produces. An empty vector means it logs nothing.
  Lines log;
};

// Test names stay printable: other bytes show as \xNN.
std::string Shown(const std::string& text) {
  // Each unprintable byte is split into its high and low four bits, one hex digit each. A tab, for
  // example, shows as \x09.
  static const char* const hex = "0123456789abcdef";
  std::string shown = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) shown += c;
    else shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
  }
  return shown + '"';
}

void PrintTo(const LineCase& c, std::ostream* os) { *os << Shown(c.line); }

// Reuses the folder and log fixture so each case can read its own log output.
class SettingsLineTest : public SettingsFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SettingsLineTest, SetsOnlyItsField) {
  const LineCase& c = GetParam();
  bool named = false;
  // None of these lines is an AudioDriver line, so named must stay false.
  ApplySettingsLine(c.line, {"A", "B"}, named);
  SettingsRecord expected;
  if (c.field) expected.*c.field = c.value;
  EXPECT_EQ(Settings, expected) << "line \"" << c.line << "\"";
  EXPECT_EQ(TakeLog(), c.log) << "line \"" << c.line << "\"";
  EXPECT_FALSE(named);
  // Copies the table, then rebuilds the defaults and compares them, proving that no binding
  // changed.
  const std::vector<int> bindings = KeyBindings;
  MakeKeyBindings();
  EXPECT_EQ(bindings, KeyBindings) << "line \"" << c.line << "\"";
}

const Lines kFullLog = {"\tSetting to Fullscreen"};
const Lines kEssLog = {"\tAssuming Emergency Slow System values."};
// Numbers that overflow an int are held at this largest int value.
constexpr int kMax = 2147483647;

// The rules these cases pin down are these. Keys are case-insensitive and may be surrounded by
// blanks. Fullscreen accepts only "on" or "true". A number keeps its leading digits, drops its
// sign and becomes 0 when none are read, so "Width=abc" changes 800 to 0. Volumes stop at
// kMaxVolume, and 401 becomes 400. ESS sets 1 for any value. Resolution, Widescreen, comments and
// section headers change nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsLineTest,
    ::testing::Values(
        LineCase{"fullscreen=on", &SettingsRecord::Fullscreen, 1, kFullLog},
        LineCase{"  FULLSCREEN = True  ", &SettingsRecord::Fullscreen, 1, kFullLog},
        LineCase{"Fullscreen\t=\tON", &SettingsRecord::Fullscreen, 1, kFullLog},
        // The value is all the text after "=".
        LineCase{"Fullscreen = TRUE ; yes", nullptr, 0, {}},
        LineCase{"Fullscreen = False", nullptr, 0, {}},
        LineCase{"Fullscreen = 1", nullptr, 0, {}},
        LineCase{"Fullscreen", nullptr, 0, {}},
        LineCase{"GfxEngine = dx7", &SettingsRecord::GfxEngine, 2, {"\tDirectX 7 Mode"}},
        LineCase{"GFX Engine = DX9", &SettingsRecord::GfxEngine, 1, {"\tDirectX 9 Mode"}},
        LineCase{"gfx engine=Dx9", &SettingsRecord::GfxEngine, 1, {"\tDirectX 9 Mode"}},
        LineCase{"GFX Engine = OpenGL", nullptr, 0, {}},
        LineCase{"GFX Engine = DX8", nullptr, 0, {}},
        LineCase{"GFX  Engine = DX9", nullptr, 0, {}},
        LineCase{"Width=-1024", &SettingsRecord::Width, 1024, {}},
        LineCase{"Width=1024 ; mine", &SettingsRecord::Width, 1024, {}},
        LineCase{"width = +1280", &SettingsRecord::Width, 1280, {}},
        LineCase{"Width = 1024 = 768", &SettingsRecord::Width, 1024, {}},
        LineCase{"Width=abc", &SettingsRecord::Width, 0, {}},
        LineCase{"Width=- 5", &SettingsRecord::Width, 0, {}},
        LineCase{"Width=", &SettingsRecord::Width, 0, {}},
        // A number key standing alone reads its own name as the value.
        LineCase{"Width", &SettingsRecord::Width, 0, {}},
        LineCase{"Width=99999999999999999999", &SettingsRecord::Width, kMax, {}},
        LineCase{"Width=-2147483648", &SettingsRecord::Width, kMax, {}},
        LineCase{"Height=720", &SettingsRecord::Height, 720, {}},
        LineCase{"Master=150", &SettingsRecord::MasterVolume, 150, {}},
        LineCase{"Master=1.5", &SettingsRecord::MasterVolume, 1, {}},
        // A volume is held to four times full: a damaged number is not kept.
        LineCase{"Master = 2147483647", &SettingsRecord::MasterVolume, kMaxVolume, {}},
        LineCase{"Sound=401", &SettingsRecord::SoundVolume, 400, {}},
        LineCase{"Music=-999999999999", &SettingsRecord::MusicVolume, 400, {}},
        LineCase{"Sound=400", &SettingsRecord::SoundVolume, 400, {}},
        LineCase{"SOUND = 7", &SettingsRecord::SoundVolume, 7, {}},
        LineCase{"music=0", &SettingsRecord::MusicVolume, 0, {}},
        LineCase{"ESS=0", &SettingsRecord::SlowSystem, 1, kEssLog},
        LineCase{"ESS", &SettingsRecord::SlowSystem, 1, kEssLog},
        LineCase{" ess = 1 ; slow", &SettingsRecord::SlowSystem, 1, kEssLog},
        LineCase{"; ESS=1", nullptr, 0, {}}, LineCase{"[Graphics]", nullptr, 0, {}},
        LineCase{"=Width", nullptr, 0, {}}, LineCase{"", nullptr, 0, {}},
        LineCase{"Resolution=3", nullptr, 0, {}}, LineCase{"Widescreen=1", nullptr, 0, {}}));

// One "Key" line's effect on the bindings: entry `index` becomes `code`,
// or nothing changes when index is -1.
struct KeyCase {
  // Index -1 marks a line that must leave the whole table as MakeKeyBindings built it.
  const char* line;
  int index, code;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << Shown(c.line); }

class KeyLineTest : public SettingsFileTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyLineTest, BindsOneEntry) {
  const KeyCase& c = GetParam();
  bool named = false;
  // No driver names are needed because key lines never consult them.
  ApplySettingsLine(c.line, {}, named);
  const std::vector<int> actual = KeyBindings;
  MakeKeyBindings();
  // The expected table is the defaults with the one entry replaced.
  if (c.index >= 0) KeyBindings[static_cast<size_t>(c.index)] = c.code;
  EXPECT_EQ(actual, KeyBindings) << "line \"" << c.line << "\"";
  // A key line must not touch any settings field.
  EXPECT_EQ(Settings, SettingsRecord{});
}

// Index and code both drop their sign and keep their leading digits. "Key=100,32" changes nothing,
// while 99 is accepted, so only 0 to 99 can be set. An index that overflows to the largest int is
// likewise refused. A code that overflows is stored as kMax. Anything after a second comma is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLineTest,
    ::testing::Values(KeyCase{"Key=0,65", 0, 65}, KeyCase{"Key=13,32", 13, 32},
                      KeyCase{"Key=100,32", -1, 0}, KeyCase{"Key=99,32", 99, 32},
                      KeyCase{"key = 20 , 301", 20, 301}, KeyCase{"KEY=-5,-38", 5, 38},
                      KeyCase{"Key=10,0", 10, 0},
                      // Without a comma the value is both fields.
                      KeyCase{"Key=7", 7, 7}, KeyCase{"Key=", 0, 0}, KeyCase{"Key", 0, 0},
                      KeyCase{"Key=x,65", 0, 65}, KeyCase{"Key=3,65,66", 3, 65},
                      KeyCase{"Key=99999999999,5", -1, 0}, KeyCase{"Key=2147483648,1", -1, 0},
                      KeyCase{"Key=3,99999999999", 3, kMax}, KeyCase{"; Key=3,1", -1, 0}));

TEST_F(SettingsFileTest, KeyLineWithoutATableDoesNothing) {
  // An empty table models a missing bindings table. The key line must not grow it or write past
  // its end.
  KeyBindings.clear();
  bool named = false;
  ApplySettingsLine("Key=5,65", {}, named);
  EXPECT_TRUE(KeyBindings.empty());
}

// A list of driver names and the index ChooseAudioDriver must return for it.
struct DriverChoiceCase {
  Lines names;
  int expected;
};

void PrintNames(const Lines& lines, std::ostream* os) {
  // Joins the names with " | " so a failing case names its whole list.
  for (size_t i = 0; i < lines.size(); ++i) *os << (i ? " | " : "") << lines[i];
}

void PrintTo(const DriverChoiceCase& c, std::ostream* os) { PrintNames(c.names, os); }

// ChooseAudioDriver works on the names alone, so this suite needs no folder or log fixture.
class DriverChoiceTest : public ::testing::TestWithParam<DriverChoiceCase> {};

TEST_P(DriverChoiceTest, Chooses) {
  EXPECT_EQ(ChooseAudioDriver(GetParam().names), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverChoiceTest,
    ::testing::Values(DriverChoiceCase{{"Free A", "Free B Direct", "OpenAL C", "Direct D"}, 3},
                      DriverChoiceCase{{"Free A", "OpenAL C"}, 0},
                      DriverChoiceCase{{"alsa", "openal soft", "FREE x"}, 1},
                      DriverChoiceCase{{"pulseaudio", "alsa", "dummy"}, 0},
                      DriverChoiceCase{{"Direct X", "Free A"}, 0},
                      DriverChoiceCase{{"alsa", "Free A", "DirectSound", "dummy", "directx"}, 4},
                      DriverChoiceCase{{}, 0}));

// Whole files and the driver index they leave.
struct DriverLineCase {
  // The drivers on offer, the file's lines, and the AudioDriverIndex that must result.
  Lines names, lines;
  int expected;
};

void PrintTo(const DriverLineCase& c, std::ostream* os) {
  PrintNames(c.names, os);
  *os << " with ";
  PrintNames(c.lines, os);
}

class DriverLineTest : public SettingsFileTest,
                       public ::testing::WithParamInterface<DriverLineCase> {};

// Starts from the MakeSettings defaults set up by the fixture.
TEST_P(DriverLineTest, PicksTheIndex) {
  ApplySettingsLines(GetParam().lines, GetParam().names);
  EXPECT_EQ(Settings.AudioDriverIndex, GetParam().expected);
}

// Matching is case-sensitive. "free a" against alsa and Free A gives 0 rather than the automatic
// 1. The key itself is not case-sensitive. A later matching line wins, but a later unmatched line
// does not undo an earlier match. A name listed twice resolves to its last index. A commented-out
// line is ignored, so the automatic choice runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverLineTest,
    ::testing::Values(
        // A name that matches nothing still counts as named: no automatic choice.
        DriverLineCase{{"Free A"}, {"AudioDriver = free a"}, 0},
        DriverLineCase{{"alsa", "Free A"}, {"AudioDriver = free a"}, 0},
        DriverLineCase{{"alsa", "Free A"}, {}, 1},
        DriverLineCase{{"alsa", "Free A"}, {"AudioDriver = alsa"}, 0},
        DriverLineCase{{"alsa", "Free A", "Direct D"}, {"audiodriver=Free A"}, 1},
        DriverLineCase{{"A", "B"}, {"AudioDriver = B", "AudioDriver = none"}, 1},
        DriverLineCase{{"A", "B"}, {"AudioDriver = B", "AudioDriver = A"}, 0},
        DriverLineCase{{"A", "A"}, {"AudioDriver = A"}, 1},
        DriverLineCase{{"alsa", "Free A", "Direct D"}, {"; AudioDriver = Free A"}, 2}));

TEST_F(SettingsFileTest, RoundTripKeepsSettingsAndBindings) {
  const Lines drivers = {"alsa", "pulseaudio", "dummy"};
  Settings.Fullscreen = 1;
  Settings.GfxEngine = 1;
  Settings.Width = 1600;
  Settings.Height = 900;
  Settings.SlowSystem = 1;
  Settings.MasterVolume = 0;
  Settings.SoundVolume = 100;
  Settings.MusicVolume = 37;
  Settings.AudioDriverIndex = 2;
  KeyBindings[0] = 0;     // a cleared default
  KeyBindings[10] = 32;
  KeyBindings[20] = 301;  // player 2, joystick 1
  KeyBindings[99] = 254;
  const SettingsRecord saved = Settings;
  const std::vector<int> savedKeys = KeyBindings;
  // The file is written with non-default values in every written field and a binding beyond the
  // default eight.
  ASSERT_TRUE(WriteSettingsFile(PathOf("Setup.ini"), drivers));

  // Resetting both globals means the checks below can pass only if the file restores every value.
  MakeSettings();
  MakeKeyBindings();
  // ResolutionIndex is never written, so it matches only because it keeps its default on both
  // sides.
  ReadFile("Setup.ini", drivers);
  EXPECT_EQ(Settings, saved);
  EXPECT_EQ(KeyBindings, savedKeys);
}

TEST_F(SettingsFileTest, ClearedDefaultBindingIsWrittenAsZero) {
  KeyBindings[0] = 0;
  KeyBindings[13] = 0;
  const Lines lines = SettingsFileLines({"A"});
  // The key lines are the last eight lines of the file.
  const Lines keys(lines.end() - 8, lines.end());
  // A default binding set to 0 is still written. Reading it then clears the entry instead of
  // leaving the default that MakeKeyBindings restores.
  EXPECT_EQ(keys, (Lines{"Key=0,0", "Key=3,37", "Key=5,39", "Key=8,40", "Key=10,90", "Key=11,88",
                         "Key=12,67", "Key=13,0"}));
}

TEST_F(SettingsFileTest, WriteIntoMissingFolderFailsQuietly) {
  // The write fails because the folder does not exist.
  EXPECT_FALSE(WriteSettingsFile(PathOf("missing/Setup.ini"), {"A"}));
  // It also does not create the folder.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(SettingsFileTest, WriteReplacesTheOldFile) {
  // The old file is far longer than the new text, so any leftover bytes would show in the
  // comparison.
  WriteBytes("Setup.ini", std::string(5000, 'x'));
  ASSERT_TRUE(WriteSettingsFile(PathOf("Setup.ini"), {"A", "B"}));
  EXPECT_EQ(harness::ReadLines(PathOf("Setup.ini")), DefaultFileLines());
}

// A runaway file used to be read up to 64 MB (costing gigabytes as lines)
// and its head applied; now it is refused whole and changes nothing.
TEST_F(SettingsFileTest, ARunawayFileIsRefusedWhole) {
  std::string bytes = "Width=99\n";
  // The file holds the limit in newlines plus the nine bytes of the first line, so it is just over
  // kMaxSettingsFileBytes whatever that limit is.
  bytes += std::string(kMaxSettingsFileBytes, '\n');
  WriteBytes("Setup.ini", bytes);
  Settings.Width = 640;
  const plat::FileResult read = ReadSettingsFile(PathOf("Setup.ini"), {"A"});
  EXPECT_FALSE(read);
  // The file exists, so the failure must not be reported as a missing file.
  EXPECT_FALSE(read.missing);
  EXPECT_NE(read.reason.find("too large"), std::string::npos) << read.reason;
  // The Width=99 at the head was not applied.
  EXPECT_EQ(Settings.Width, 640);
}

// A file of ten thousand lines that each log the same thing logs it once,
// with the count; lines logged once stay as they were.
TEST_F(SettingsFileTest, RepeatedLogLinesAreLoggedOnceWithACount) {
  std::string bytes = "Fullscreen=on\n";
  // The two lines alternate, 5000 of each. The counts therefore merge repeats that are not
  // adjacent, and each message keeps the place of its first appearance.
  for (int i = 0; i < 10000; ++i) bytes += i % 2 ? "ESS\n" : "GfxEngine=DX9\n";
  WriteBytes("Setup.ini", bytes);
  ReadFile("Setup.ini", {"A"});
  EXPECT_EQ(TakeLog(), (Lines{"\tSetting to Fullscreen", "\tDirectX 9 Mode (5000 times)",
                              "\tAssuming Emergency Slow System values. (5000 times)"}));
}

// Damaged files: the reader neither crashes nor hangs, and what it keeps is sane.
class DamagedFileTest : public SettingsFileTest {
 protected:
  // Checks ranges only: every value the reader could keep must be one the rest of the program
  // accepts.
  void ExpectSane(const Lines& drivers) {
    for (int v : {Settings.Fullscreen, Settings.GfxEngine, Settings.Width, Settings.Height,
                  Settings.SlowSystem, Settings.MasterVolume, Settings.SoundVolume,
                  Settings.MusicVolume})
      EXPECT_GE(v, 0);
    EXPECT_LE(Settings.Fullscreen, 1);
    EXPECT_LE(Settings.GfxEngine, 2);
    EXPECT_LE(Settings.SlowSystem, 1);
    EXPECT_GE(Settings.AudioDriverIndex, 0);
    EXPECT_LT(Settings.AudioDriverIndex, static_cast<int>(drivers.size()));
    // The table keeps its 101 entries. Entry 100 cannot be set by a key line, so it stays 0.
    EXPECT_EQ(KeyBindings.size(), 101u);
    EXPECT_EQ(KeyBindings[100], 0);
    for (int code : KeyBindings) EXPECT_GE(code, 0);
  }
};

TEST_F(DamagedFileTest, RandomBytes) {
  // The fixed seed makes every run read the same 50 files.
  std::mt19937 random(264);
  const Lines drivers = {"alsa", "Free A"};
  for (int round = 0; round < 50; ++round) {
    // Between 0 and 3999 random bytes, then 200 words appended after them.
    std::string bytes(static_cast<size_t>(random() % 4000), '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    // Random lines made of the file's own words reach the interesting branches.
    const std::string words[] = {"Width", "KEY", "=", ",", "-", "9", "ESS", "\n", "Fullscreen",
                                 "on", "AudioDriver", "\r", " ", std::string(1, '\0')};
    for (int i = 0; i < 200; ++i) bytes += words[random() % std::size(words)];
    WriteBytes("Setup.ini", bytes);
    MakeSettings();
    MakeKeyBindings();
    ReadFile("Setup.ini", drivers);
    ExpectSane(drivers);
  }
}

TEST_F(DamagedFileTest, NulBytesEndLines) {
  // The length 33 is given because the embedded NUL bytes would end a C string early. The literal
  // is split before "65" so the escape does not read as \065.
  WriteBytes("Setup.ini", std::string("Width=1024\0Height=768\0\0\0Key=0,\0" "65", 33));
  ReadFile("Setup.ini", {"A"});
  EXPECT_EQ(Settings.Width, 1024);
  EXPECT_EQ(Settings.Height, 768);
  EXPECT_EQ(KeyBindings[0], 0);  // "Key=0," reads code 0; "65" alone is no key
  ExpectSane({"A"});
}

TEST_F(DamagedFileTest, MegabyteLines) {
  const std::string digits(1 << 20, '9');
  // The file has a megabyte of digits as a Width value, as a key index and as a key code. A
  // megabyte of x's is a line with no key. A final line of a megabyte of '=' has no key and no
  // newline.
  WriteBytes("Setup.ini", "Width=" + digits + "\nKey=" + digits + ",5\nKey=4," + digits + "\n" +
                              std::string(1 << 20, 'x') + "\nHeight=700\n" +
                              std::string(1 << 20, '='));
  ReadFile("Setup.ini", {"A"});
  // The digits overflow and are held at kMax.
  EXPECT_EQ(Settings.Width, kMax);
  EXPECT_EQ(Settings.Height, 700);
  // The Key line with the huge index was refused, while the one with the huge code stored kMax at
  // entry 4.
  EXPECT_EQ(KeyBindings[4], kMax);
  ExpectSane({"A"});
}

TEST_F(DamagedFileTest, NoLineEnds) {
  // A lone CR is dropped, so this is one line and only its first key counts.
  WriteBytes("Setup.ini", "Width=1024\rHeight=768\rFullscreen=on");
  ReadFile("Setup.ini", {"A"});
  EXPECT_EQ(Settings.Width, 1024);
  // The joined line reads as Width with the value "1024Height=768Fullscreen=on". Its leading
  // digits give 1024, and Height and Fullscreen keep their defaults.
  EXPECT_EQ(Settings.Height, 600);
  EXPECT_EQ(Settings.Fullscreen, 0);
  ExpectSane({"A"});
}

TEST_F(DamagedFileTest, EmptyFile) {
  WriteBytes("Setup.ini", "");
  // With no AudioDriver line, the automatic choice picks index 1, Free A over alsa.
  ReadFile("Setup.ini", {"alsa", "Free A"});
  SettingsRecord expected;
  expected.AudioDriverIndex = 1;
  EXPECT_EQ(Settings, expected);
}

}  // namespace
