// Loading the framework's own assets at each display set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "util/game_identity.h"
#include "game.h"
#include "app/program.h"
#include "audio/sfx.h"
#include "display/common_assets.h"
#include "util/debug_log.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "platform/testing/testing.h"
#include "tests/harness.h"

namespace fs = std::filesystem;

namespace {

// The cases sit on both sides of each step: 900 keeps factors 1 and 1, while 899 moves to 1.2 and
// 1.4 but still uses the November face. The face therefore changes at a lower width than the
// factors, somewhere between 899 and 800. 600 and 512 bracket the last step, where the factors
// rise to 1.5 and 2.0.
TEST(FontChoice, FactorsAndPrimaryFaceByDisplayWidth) {
  struct Case {
    int width;
    float scale, small;
    std::string face;
  };
  const Case cases[] = {{1024, 1, 1, "November"},   {900, 1, 1, "November"},       {899, 1.2f, 1.4f, "November"},
                        {800, 1.2f, 1.4f, "SVBasicManual"}, {640, 1.2f, 1.4f, "SVBasicManual"},
                        {600, 1.2f, 1.4f, "SVBasicManual"}, {512, 1.5f, 2.0f, "SVBasicManual"}};
  for (const Case& c : cases) {
    const FontChoice f = FontChoiceFor(c.width);
    EXPECT_FLOAT_EQ(f.scale, c.scale) << c.width;
    EXPECT_FLOAT_EQ(f.smallScale, c.small) << c.width;
    EXPECT_EQ(f.primary, c.face) << c.width;
  }
}

class CommonAssets : public ::testing::Test {
 protected:
  // The set-up runs in this order: test mode on a fresh program folder with presented frames kept,
  // then the program tables, then an 800 x 600 display. It ends in the game's folder under the
  // files folder, where the effects test deletes its .wav files.
  void SetUp() override {
    folder = harness::MakeProgramFolder();
    mode.enabled = true;
    mode.programFolder = folder;
    mode.keepFrames = true;
    ASSERT_TRUE(plat::Init(&mode));
    MakeProgramTables();
    ASSERT_TRUE(plat::OpenDisplay(800, 600, 0, 60));
    plat::ChangeDir(FilesFolder() + GameFolder());
  }
  void TearDown() override { plat::Shutdown(); }
  // Every load is wrapped in a debug log at Files/Debug.txt. The log is closed before it is read
  // back, so each test can check the lines the load wrote.
  std::vector<std::string> Load() {
    const std::string path = folder + "Files/Debug.txt";
    OpenDebugLog(path);
    LoadCommonAssets();
    CloseDebugLog();
    return harness::ReadLines(path);
  }
  std::string folder;
  plat::TestMode mode;
};

// Only effects 002 and 098 are left on disk, so any logging or loading of a missing file would
// show up as an extra line or a non-zero slot.
TEST_F(CommonAssets, LogsOneLineForEachEffectPresent) {
  for (const auto& entry : fs::directory_iterator(folder + "Files/" + GameFolder()))
    if (entry.path().extension() == ".wav" && entry.path().stem() != "002" && entry.path().stem() != "098")
      fs::remove(entry.path());
  const auto log = Load();
  std::vector<std::string> effectLines;
  // rfind at position 0 is a prefix test: it keeps only the lines that begin with a tab and
  // "SFX(".
  for (const auto& l : log)
    if (l.rfind("\tSFX(", 0) == 0) effectLines.push_back(l);
  // The log numbers have no leading zeros: file 002 logs as SFX(2).
  EXPECT_EQ(effectLines, (std::vector<std::string>{"\tSFX(2)", "\tSFX(98)"}));
  // Slots 1 to 200 are checked, so a missing effect must leave its slot at 0 rather than hold a
  // stale or shared sound.
  for (int n = 1; n <= 200; ++n) EXPECT_EQ(SfxSounds[n] != 0, n == 2 || n == 98) << n;
  EXPECT_EQ(plat::CurrentDir(), FilesFolder() + GameFolder()) << "it ends in the game's folder";
}

TEST_F(CommonAssets, EveryAssetLoadsFromTheBuiltTree) {
  Load();
  // Sized fonts are indexed set * 10 + size, so the three sets use 0-8, 10-18 and 20-28.
  for (int slot = 1; slot <= 13; ++slot) EXPECT_NE(FontSlots[slot], 0) << "font slot " << slot;
  for (int set = 0; set < 3; ++set)
    for (int size = 0; size <= 8; ++size) EXPECT_NE(SizedFonts[set * 10 + size], 0);
  // These counts and widths are checked against the image files in the built tree.
  EXPECT_EQ(plat::ImageFrames(IconsSmooth), 64);
  EXPECT_EQ(plat::ImageWidth(IconsCrisp), 16);
  EXPECT_EQ(plat::ImageFrames(BadgeImages), 16);
  EXPECT_EQ(plat::ImageWidth(BadgeImages), 64);
  EXPECT_NE(LogoImage, 0);
  EXPECT_NE(SiteLogoImage, 0);
  EXPECT_NE(JingleSound, 0);
  EXPECT_EQ(DisplayOpen, 1);
}

TEST_F(CommonAssets, ASecondLoadKeepsTheJingleAndTheFirstFrameButResizesTheFonts) {
  DisplayWidth = 800;
  Load();
  // Channel slot 256 holds the jingle's channel. Comparing it after the reload shows whether the
  // jingle was started again.
  const int jingleChannel = ChannelSlots[256];
  EXPECT_NE(jingleChannel, 0) << "the first load starts the jingle";
  const int frames = plat::TestFramesPresented();
  EXPECT_EQ(frames, 1) << "the first load shows one backdrop frame";
  plat::SetFont(FontSlots[1]);
  const int heightAt800 = plat::TextHeight("Ag");

  // As "Apply" does: a new display, a wider one, then the reload.
  plat::CloseDisplay();
  ASSERT_TRUE(plat::OpenDisplay(1024, 768, 0, 60));
  DisplayWidth = 1024;
  const auto log = Load();
  EXPECT_EQ(plat::TestFramesPresented(), frames) << "no second backdrop frame";
  EXPECT_EQ(ChannelSlots[256], jingleChannel) << "the jingle is not played again";
  plat::SetFont(FontSlots[1]);
  // Going by the font-choice cases, slot 1 is drawn at scale 1.2 at 800 wide and 1 at 1024 wide,
  // so the reloaded font must measure shorter.
  EXPECT_LT(plat::TextHeight("Ag"), heightAt800) << "slot 1 is 24 x 1.2 at 800 wide, 24 at 1024";
  EXPECT_NE(std::find(log.begin(), log.end(), "\tDefault Fonts"), log.end());
}

TEST_F(CommonAssets, ASecondSetUpRasterisesNoFontAgainAndDrawsTheSameTextUnlessTheFileChanged) {
  // Canvas pixels of a line of text in font slot 1, as presented.
  auto textPixels = [] {
    plat::ClearScreen();
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    plat::SetScale(1, 1);
    plat::SetRotation(0);
    plat::SetFont(FontSlots[1]);
    plat::DrawText("Hiscore Agy", 10, 10);
    plat::PresentFrame();
    std::vector<uint32_t> pixels;
    for (int y = 10; y < 40; ++y)
      for (int x = 10; x < 200; ++x) pixels.push_back(plat::TestReadPixel(x, y));
    return pixels;
  };
  auto reopen = [] {
    plat::CloseDisplay();
    ASSERT_TRUE(plat::OpenDisplay(800, 600, 0, 60));
  };
  Load();
  const std::vector<uint32_t> first = textPixels();
  // This check makes sure the later equality compares real text, not two blank canvases.
  ASSERT_NE(std::count(first.begin(), first.end(), 0u), static_cast<long>(first.size())) << "text was drawn";
  const int rasterised = plat::TestFontRasterisations();
  reopen();
  Load();
  EXPECT_EQ(plat::TestFontRasterisations(), rasterised) << "every face and size comes from the first set-up";
  EXPECT_EQ(textPixels(), first);

  // A face replaced on disk is read again at each of its sizes, when first used.
  const fs::path face = folder + "Files/Common/SVBasicManual.ttf";
  // Moving the face's modification time forward 5 s is enough for the next set-up to treat the
  // file as changed. The font is rasterised again when textPixels draws with it.
  fs::last_write_time(face, fs::last_write_time(face) + std::chrono::seconds(5));
  reopen();
  Load();
  textPixels();
  EXPECT_GT(plat::TestFontRasterisations(), rasterised);
}

TEST_F(CommonAssets, FiftyReloadsKeepTheSoundsAndTheHeapFlat) {
  Load();
  // The jingle stops, so only what a reload keeps is counted.
  plat::StopChannel(ChannelSlots[256]);
  auto reload = [&] {
    plat::CloseDisplay();
    ASSERT_TRUE(plat::OpenDisplay(800, 600, 0, 60));
    Load();
  };
  reload();
  // The counts are taken after one reload, so the baseline is the steady state a reload leaves,
  // not the first load's.
  const int held = plat::TestSoundsHeld();
  const long long heap = plat::HeapBytesInUse();
  EXPECT_EQ(held, 9) << "the jingle and the eight effects";
  for (int i = 0; i < 50; ++i) reload();
  EXPECT_EQ(plat::TestSoundsHeld(), held);
  // The sounds alone are about 1.7 MB a load.
  EXPECT_LT(plat::HeapBytesInUse() - heap, 1 << 20);
  EXPECT_NE(SfxSounds[98], 0);
  EXPECT_TRUE(plat::TestSoundState(SfxSounds[98]).exists);
}

}  // namespace
