// F11's screenshot: the file's name, its picture, the log and the notice.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "util/debug_log.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "util/game_identity.h"
#include "display/notices.h"
#include "display/screenshot.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace fs = std::filesystem;

namespace {

TEST(SafeFileName, RemovesEveryUnsafeCharacterAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"a.b/c:d?e", "abcde"},
      {"Pogwin Zib (Screenshot_03 Feb 2011_17:05:09)", "Pogwin Zib (Screenshot_03 Feb 2011_170509)"},
      {"#'a,`b.\\c/d:e|f*g?h\"", "abcdefgh"},
      {"plain name (1)_x-y", "plain name (1)_x-y"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SafeFileName(in), out) << in;
}

// A headless display with the program's folders: the shot goes to Files/,
// the current folder is the game's.
class Screenshot : public harness::HeadlessDisplay {
 protected:
  void SetUp() override {
    harness::HeadlessDisplay::SetUp();
    fs::create_directories(FilesFolder() + GameFolder());
    ASSERT_TRUE(plat::ChangeDir(FilesFolder() + GameFolder()));
    OpenDebugLog(FilesFolder() + "Debug.txt");
  }
  // Four coloured quarters, so a shot that is shifted, mirrored or of the
  // wrong channels differs from the back buffer.
  void DrawPicture() {
    BeginFrame(1);
    ResetDrawState();
    SetDrawColour(250, 20, 30, 1.0f);
    plat::DrawRect(0, 0, 320, 240);
    SetDrawColour(10, 200, 40, 1.0f);
    plat::DrawRect(320, 0, 320, 240);
    SetDrawColour(30, 60, 220, 1.0f);
    plat::DrawRect(0, 240, 320, 240);
    SetDrawColour(200, 200, 20, 1.0f);
    plat::DrawRect(400, 300, 100, 50);
  }
  std::vector<std::string> Shots() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FilesFolder()))
      if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    return names;
  }
  std::vector<std::string> LogLines() {
    CloseDebugLog();
    return harness::ReadLines(FilesFolder() + "Debug.txt");
  }
};

uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

TEST_F(Screenshot, SavesTheFramesPixelsAsAPngAndLogsIt) {
  DrawPicture();
  std::vector<uint8_t> back;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadBackBuffer(back, w, h));
  TakeScreenshot();

  const std::vector<std::string> shots = Shots();
  ASSERT_EQ(shots.size(), 1u);
  const std::string& name = shots[0];
  EXPECT_EQ(name.rfind("Pogwin Zib (Screenshot_", 0), 0u) << name;
  EXPECT_EQ(name.find(':'), std::string::npos) << name;
  const std::string bytes = harness::ReadFile(FilesFolder() + name);
  ASSERT_GT(bytes.size(), 41u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian(bytes, 16), 640u);
  EXPECT_EQ(BigEndian(bytes, 20), 480u);
  // The first IDAT's zlib header: 0x78 0xDA is what the smallest-file level writes.
  const size_t idat = bytes.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  EXPECT_EQ(static_cast<uint8_t>(bytes[idat + 4]), 0x78);
  EXPECT_EQ(static_cast<uint8_t>(bytes[idat + 5]), 0xDA) << "compression level 9";

  const int image = plat::LoadImage(FilesFolder() + name, false, false);
  ASSERT_NE(image, 0);
  ASSERT_EQ(plat::ImageWidth(image), w);
  ASSERT_EQ(plat::ImageHeight(image), h);
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &back[(static_cast<size_t>(y) * w + x) * 4];
      const uint32_t expected = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      if (plat::ReadImagePixel(image, 0, x, y) != expected && wrong++ < 3)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << plat::ReadImagePixel(image, 0, x, y)
                      << " against the back buffer's " << expected;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(plat::CurrentDir(), FilesFolder() + GameFolder()) << "back in the game's folder";
  EXPECT_FALSE(fs::exists(FilesFolder() + name + ".tmp"));

  const std::vector<std::string> log = LogLines();
  const std::vector<std::string> expected = {"", "\tScreenshot", "\tGrabbing Screenshot",
                                             "\tSaving Screenshot : " + name, "\tSaved Screenshot 1", ""};
  EXPECT_EQ(log, expected);
  ASSERT_EQ(NoticeList.size(), 1u);
  EXPECT_EQ(NoticeList.front().txt, "Saved Screenshot");
}

TEST_F(Screenshot, TwoShotsInOneSecondKeepBothFiles) {
  DrawPicture();
  TakeScreenshot();
  TakeScreenshot();
  EXPECT_EQ(Shots().size(), 2u);
  // Within a second the names clash; the later shot gets the next free one.
  harness::WriteFile(FilesFolder() + "Shot.png", "first");
  ASSERT_TRUE(plat::ChangeDir(FilesFolder()));
  EXPECT_EQ(FreeScreenshotName("Shot"), "Shot 2.png");
  harness::WriteFile(FilesFolder() + "Shot 2.png", "second");
  EXPECT_EQ(FreeScreenshotName("Shot"), "Shot 3.png");
  EXPECT_EQ(FreeScreenshotName("Other"), "Other.png");
}

// Another copy of the program saving in the same second takes the name
// between the look for a free one and the save: its picture stays, ours
// moves on to the next free name. For both kinds of picture.
TEST_F(Screenshot, ANameTakenDuringTheSaveStaysItsOwnersAndTheNextFreeOneIsUsed) {
  ASSERT_TRUE(plat::ChangeDir(FilesFolder()));
  const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
  const std::vector<uint8_t> palette(256 * 3, 0), indices(4 * 4, 1);
  struct Case {
    const char* extension;
    NewFileSave save;
  };
  const Case cases[] = {
      {".png", [&](const std::string& file) { return plat::SavePng(file, 4, 4, rgba.data(), 1, true); }},
      {".gif", [&](const std::string& file) {
         return plat::SaveGif(file, 4, 4, palette.data(), -1, {plat::GifFrame{indices.data(), 5}}, true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    const std::string shot = std::string("Shot") + c.extension, second = std::string("Shot 2") + c.extension;
    harness::WriteFile(FilesFolder() + shot, "an older shot");
    int saves = 0;
    std::string file;
    const plat::FileResult result = SaveUnderFreeName("Shot", c.extension, [&](const std::string& free) {
      if (saves++ == 0) harness::WriteFile(FilesFolder() + free, "another copy's");
      return c.save(free);
    }, file);
    EXPECT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(file, std::string("Shot 3") + c.extension);
    EXPECT_EQ(harness::ReadFile(FilesFolder() + shot), "an older shot");
    EXPECT_EQ(harness::ReadFile(FilesFolder() + second), "another copy's");
    EXPECT_GT(harness::ReadFile(FilesFolder() + file).size(), 20u) << "ours is whole";
    for (const auto& entry : fs::directory_iterator(FilesFolder()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(Screenshot, AFailedSaveSaysSoInTheLogAndTheNotice) {
  DrawPicture();
  plat::CloseDisplay();   // nothing to read the frame from
  TakeScreenshot();
  EXPECT_TRUE(Shots().empty());
  const std::vector<std::string> log = LogLines();
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[4], "\tSaved Screenshot 0");
  // The failure names the file and the reason.
  EXPECT_EQ(log[5].rfind("\tScreenshot Not Saved : " + FilesFolder(), 0), 0u) << log[5];
  EXPECT_NE(log[5].find(".png : the picture could not be read back"), std::string::npos) << log[5];
  ASSERT_EQ(NoticeList.size(), 1u);
  EXPECT_EQ(NoticeList.front().txt, "Screenshot Not Saved");
  EXPECT_EQ(plat::CurrentDir(), FilesFolder() + GameFolder());
}

// A full disk: the log names the file and the system's reason, the notice
// says so, and neither a damaged picture nor a temporary file is left.
TEST_F(Screenshot, AFullDiskIsReportedAndLeavesNothingBehind) {
  DrawPicture();
  {
    harness::DiskFull full(1000);
    TakeScreenshot();
  }
  EXPECT_TRUE(Shots().empty());
  for (const auto& entry : fs::directory_iterator(FilesFolder()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  const std::vector<std::string> log = LogLines();
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[4], "\tSaved Screenshot 0");
  EXPECT_EQ(log[5].rfind("\tScreenshot Not Saved : " + FilesFolder(), 0), 0u) << log[5];
  EXPECT_NE(log[5].find(".png : writing failed: File too large"), std::string::npos) << log[5];
  ASSERT_EQ(NoticeList.size(), 1u);
  EXPECT_EQ(NoticeList.front().txt, "Screenshot Not Saved");
}

}  // namespace
