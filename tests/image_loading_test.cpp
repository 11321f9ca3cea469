// Loading PNGs into images: every layout a paint program may save decodes to
// the same pixels, black is keyed only where the file has no alpha of its
// own, strips are cut row by row, and a broken file is just handle 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/video/png_reader.h"
#include "tests/harness.h"

namespace {

// Each test gets its own temporary program folder and an 800 x 600 headless display, opened in
// test mode with frames kept; TearDown shuts the platform down, so image handles do not carry from
// one test to the next.
class ImageLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = harness::MakeTempFolder();
    plat::TestMode mode;
    mode.enabled = true;
    mode.keepFrames = true;
    mode.programFolder = folder_;
    ASSERT_TRUE(plat::Init(&mode));
    ASSERT_TRUE(plat::OpenDisplay(800, 600, 0, 60));
    // Handles stay at the top-left corner, so a 16 x 16 image drawn at (100, 100) covers canvas
    // pixels 100 to 115 and the pixel reads below can use plain offsets.
    plat::SetAutoMidHandle(false);
  }
  void TearDown() override { plat::Shutdown(); }

  std::string Path(const std::string& name) const { return folder_ + name; }

  std::string folder_;
};

// Packs the four channels into one 0xAARRGGBB word, the form ReadImagePixel returns; for example
// Argb(255, 16, 32, 64) is 0xff102040.
uint32_t Argb(int a, int r, int g, int b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Samples per pixel for each PNG colour type: grey (0) and palette (3) have one, grey with alpha
// (4) two, RGB (2) three, and RGBA (6) four.
int ChannelsOf(int colourType) {
  switch (colourType) {
    case 0: case 3: return 1;
    case 4: return 2;
    case 2: return 3;
    default: return 4;
  }
}

// 8-bit RGBA without interlacing is what SavePng writes; every other layout
// goes through the test writer.
bool WriteFixture(const std::string& path, const plat::TestPng& png) {
  // Only this one layout goes through the program's own SavePng. Every other combination of depth,
  // type and interlacing is written by TestWritePng, so the loader is checked against both
  // writers.
  if (png.colourType == 6 && png.bitDepth == 8 && !png.interlaced) {
    std::vector<uint8_t> rgba(png.samples.begin(), png.samples.end());
    return plat::SavePng(path, png.width, png.height, rgba.data(), 6).ok;
  }
  return plat::TestWritePng(path, png);
}

// What a pixel of the file means, by the PNG format's own rules: samples
// scaled to 8 bits (16-bit keeps the high byte), palette looked up, tRNS
// giving alpha.
uint32_t Meaning(const plat::TestPng& png, int x, int y) {
  // Samples are stored pixel by pixel, each pixel holding ch channels, so pixel (x, y) starts at
  // (y * width + x) * ch.
  const int ch = ChannelsOf(png.colourType);
  const uint16_t* s = &png.samples[(size_t(y) * png.width + x) * ch];
  // Depths below 16 are stretched to the full 0 to 255 range: at 2 bits a sample of 1 gives 1 *
  // 255 / 3 = 85 and 3 gives 255. At 16 bits the sample is shifted right by 8, so 0x0100 gives 1.
  auto to8 = [&](unsigned v) -> int {
    if (png.bitDepth == 16) return int(v >> 8);
    return int(v * 255 / ((1u << png.bitDepth) - 1));
  };
  switch (png.colourType) {
    case 0: {
      // A grey key is compared with the raw sample before any scaling, so only pixels equal to the
      // key become clear, and their grey value is kept.
      const bool clear = !png.tRNS.empty() && s[0] == png.tRNS[0];
      return Argb(clear ? 0 : 255, to8(s[0]), to8(s[0]), to8(s[0]));
    }
    case 2: {
      const bool clear = png.tRNS.size() == 3 && s[0] == png.tRNS[0] && s[1] == png.tRNS[1] &&
                         s[2] == png.tRNS[2];
      return Argb(clear ? 0 : 255, to8(s[0]), to8(s[1]), to8(s[2]));
    }
    case 3: {
      const uint8_t* rgb = &png.palette[size_t(s[0]) * 3];
      // Palette entries past the end of tRNS are opaque. With tRNS {12, 0, 200}, index 1 gets
      // alpha 0 and index 5 gets alpha 255.
      const int alpha = s[0] < png.tRNS.size() ? png.tRNS[s[0]] : 255;
      return Argb(alpha, rgb[0], rgb[1], rgb[2]);
    }
    case 4: return Argb(to8(s[1]), to8(s[0]), to8(s[0]), to8(s[0]));
    default: return Argb(to8(s[3]), to8(s[0]), to8(s[1]), to8(s[2]));
  }
}

// 9 x 9 touches every Adam7 pass and leaves a partly filled byte at the end
// of each packed row.
plat::TestPng Pattern(int colourType, int bitDepth, bool interlaced) {
  plat::TestPng png;
  png.width = 9;
  png.height = 9;
  png.colourType = colourType;
  png.bitDepth = bitDepth;
  png.interlaced = interlaced;
  const int ch = ChannelsOf(colourType);
  // range is the number of values one sample can hold, 65536 at 16 bits. A palette has 40 entries
  // at 8 bits and the full range below that, so a 4-bit palette gets 16 entries.
  const unsigned range = bitDepth == 16 ? 65536u : 1u << bitDepth;
  const unsigned entries = colourType == 3 ? (bitDepth == 8 ? 40u : range) : 0u;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x)
      for (int c = 0; c < ch; ++c) {
        // The value differs by pixel and by channel and is then cut into range. Pixel (0, 0),
        // channel 0 gives 11, and the grey 16-bit tRNS case below uses that as its key.
        const unsigned v = unsigned(x * 7919 + y * 104729 + c * 1237 + 11);
        // Palette samples cycle through the entries by position; with 40 entries, pixel (2, 1) has
        // index (2 + 3) % 40 = 5.
        png.samples.push_back(uint16_t(entries ? (x + 3 * y + c) % entries : v % range));
      }
  for (unsigned i = 0; i < entries; ++i) {
    png.palette.push_back(uint8_t(i * 37 + 5));
    png.palette.push_back(uint8_t(i * 91 + 1));
    png.palette.push_back(uint8_t(255 - i * 13));
  }
  return png;
}

plat::TestPng WithTrns(plat::TestPng png, std::vector<uint16_t> trns) {
  png.tRNS = std::move(trns);
  return png;
}

// The grey or RGB key taken from a pixel that is in the image.
std::vector<uint16_t> KeyOfPixel(const plat::TestPng& png, int index) {
  // Pixel index counts row by row across the 9-wide pattern, so index 10 is pixel (1, 1). The key
  // holds that pixel's raw channels, which guarantees that at least one pixel is keyed.
  const int ch = ChannelsOf(png.colourType);
  return {png.samples.begin() + index * ch, png.samples.begin() + (index + 1) * ch};
}

// Each layout is written to its own file, loaded with no masking, and then compared pixel by pixel
// with what the PNG rules say the file means.
TEST_F(ImageLoading, EveryLayoutDecodesToTheSamePixels) {
  const plat::TestPng rgb8 = Pattern(2, 8, false);
  const plat::TestPng grey8 = Pattern(0, 8, false);
  const struct {
    const char* name;
    plat::TestPng png;
  } cases[] = {
      {"grey 1-bit", Pattern(0, 1, false)},
      {"grey 2-bit", Pattern(0, 2, false)},
      {"grey 4-bit", Pattern(0, 4, false)},
      {"grey 8-bit", grey8},
      {"grey 16-bit", Pattern(0, 16, false)},
      {"grey 8-bit with a tRNS key", WithTrns(grey8, KeyOfPixel(grey8, 10))},
      {"grey 16-bit with a tRNS key", WithTrns(Pattern(0, 16, false), {uint16_t(11)})},
      {"grey+alpha 8-bit", Pattern(4, 8, false)},
      {"grey+alpha 16-bit", Pattern(4, 16, false)},
      {"RGB 8-bit", rgb8},
      {"RGB 16-bit", Pattern(2, 16, false)},
      {"RGB 8-bit with a tRNS key", WithTrns(rgb8, KeyOfPixel(rgb8, 4))},
      {"RGBA 8-bit", Pattern(6, 8, false)},
      {"RGBA 16-bit", Pattern(6, 16, false)},
      {"palette 1-bit", Pattern(3, 1, false)},
      {"palette 2-bit", Pattern(3, 2, false)},
      {"palette 4-bit with tRNS", WithTrns(Pattern(3, 4, false), {0, 64, 128, 255, 7})},
      {"palette 8-bit with tRNS", WithTrns(Pattern(3, 8, false), {12, 0, 200})},
      {"interlaced grey 2-bit", Pattern(0, 2, true)},
      {"interlaced grey 16-bit", Pattern(0, 16, true)},
      {"interlaced RGB 8-bit", Pattern(2, 8, true)},
      {"interlaced RGBA 8-bit", Pattern(6, 8, true)},
      {"interlaced RGBA 16-bit", Pattern(6, 16, true)},
      {"interlaced palette 4-bit", Pattern(3, 4, true)},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("layout" + std::to_string(n++) + ".png");
    ASSERT_TRUE(WriteFixture(path, c.png));
    const int image = plat::LoadImage(path, false, false);
    ASSERT_NE(image, 0);
    ASSERT_EQ(plat::ImageWidth(image), c.png.width);
    ASSERT_EQ(plat::ImageHeight(image), c.png.height);
    ASSERT_EQ(plat::ImageFrames(image), 1);
    // Every mismatch is counted, but only the first three are reported in detail; the EXPECT after
    // the loops still fails on the total.
    int wrong = 0;
    for (int y = 0; y < c.png.height; ++y)
      for (int x = 0; x < c.png.width; ++x)
        if (plat::ReadImagePixel(image, 0, x, y) != Meaning(c.png, x, y) && wrong++ < 3)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                        << plat::ReadImagePixel(image, 0, x, y) << ", the file says "
                        << Meaning(c.png, x, y);
    EXPECT_EQ(wrong, 0);
  }
}

// Builds a one-row image from a flat list of samples, so its width is the sample count divided by
// the channels. Twelve RGB samples give four pixels.
plat::TestPng Row(int colourType, int bitDepth, std::vector<uint16_t> samples,
                  std::vector<uint8_t> palette = {}, std::vector<uint16_t> trns = {}) {
  plat::TestPng png;
  png.colourType = colourType;
  png.bitDepth = bitDepth;
  png.height = 1;
  png.width = int(samples.size()) / ChannelsOf(colourType);
  png.samples = std::move(samples);
  png.palette = std::move(palette);
  png.tRNS = std::move(trns);
  return png;
}

// Each case loads one row with or without masking and checks every pixel. Black becomes fully
// clear only when the file has no alpha channel and no tRNS of its own.
TEST_F(ImageLoading, MaskingKeysPureBlackOnlyInImagesWithoutAlpha) {
  const uint32_t kClear = 0;
  const struct {
    const char* name;
    plat::TestPng png;
    bool masked;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"RGB masked: only (0, 0, 0) is keyed", Row(2, 8, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}), true,
       {kClear, 0xff010000, 0xff000100, 0xff000001}},
      {"RGB unmasked: black stays", Row(2, 8, {0, 0, 0, 1, 0, 0}), false, {0xff000000, 0xff010000}},
      {"grey masked", Row(0, 8, {0, 1, 255}), true, {kClear, 0xff010101, 0xffffffff}},
      {"grey 16-bit masked", Row(0, 16, {0, 0x0100}), true, {kClear, 0xff010101}},
      {"palette masked: a black entry is keyed", Row(3, 8, {0, 1}, {0, 0, 0, 255, 0, 0}), true,
       {kClear, 0xffff0000}},
      {"palette with tRNS keeps its black", Row(3, 8, {0, 1}, {0, 0, 0, 255, 0, 0}, {255, 128}),
       true, {0xff000000, 0x80ff0000}},
      {"RGB with a tRNS key keeps its black", Row(2, 8, {0, 0, 0, 5, 5, 5}, {}, {5, 5, 5}), true,
       {0xff000000, 0x00050505}},
      {"grey+alpha keeps its black", Row(4, 8, {0, 255, 0, 0}), true, {0xff000000, kClear}},
      {"RGBA keeps its black and its alphas",
       Row(6, 8, {0, 0, 0, 255, 0, 0, 0, 0, 10, 20, 30, 128, 1, 0, 0, 255}), true,
       {0xff000000, kClear, 0x800a141e, 0xff010000}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("mask" + std::to_string(n++) + ".png");
    ASSERT_TRUE(WriteFixture(path, c.png));
    // The second argument is the masking flag. The palette and RGB tRNS cases pass true, yet their
    // black pixels stay opaque.
    const int image = plat::LoadImage(path, c.masked, false);
    ASSERT_NE(image, 0);
    for (size_t x = 0; x < c.expected.size(); ++x)
      EXPECT_EQ(plat::ReadImagePixel(image, 0, int(x), 0), c.expected[x]) << "pixel " << x;
  }
}

// The RGBA sheet has red that depends on x and green that depends on y, so each cell can be
// checked against where it should have come from in the sheet.
TEST_F(ImageLoading, StripsAreCutRowByRowFromTheFirstCell) {
  // A 6 x 4 sheet whose every pixel differs, so a misplaced cell shows.
  plat::TestPng sheet;
  sheet.width = 6;
  sheet.height = 4;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) sheet.samples.insert(sheet.samples.end(), {uint16_t(x * 40), uint16_t(y * 60), 200, 255});
  const std::string path = Path("sheet.png");
  ASSERT_TRUE(WriteFixture(path, sheet));
  auto sheetPixel = [&](int x, int y) { return Argb(255, x * 40, y * 60, 200); };

  const struct {
    const char* name;
    int cellW, cellH, first, count;
    int frames;   // 0: the load fails
  } cases[] = {
      {"every 2 x 2 cell", 2, 2, 0, 6, 6},
      {"from cell 1, across the row end", 2, 2, 1, 4, 4},
      {"more frames asked than the sheet holds", 2, 2, 4, 5, 2},
      {"3 x 2 cells", 3, 2, 0, 4, 4},
      {"one cell the size of the sheet", 6, 4, 0, 1, 1},
      {"leftover columns are not a cell", 4, 4, 1, 1, 0},
      {"first past the last cell", 2, 2, 6, 1, 0},
      {"negative first", 2, 2, -1, 2, 0},
      {"no frames", 2, 2, 0, 0, 0},
      {"zero width", 0, 2, 0, 1, 0},
      {"zero height", 2, 0, 0, 1, 0},
      {"cell wider than the sheet", 7, 2, 0, 1, 0},
      {"cell taller than the sheet", 2, 5, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cells are taken from left to right and then row by row. With 2 x 2 cells there are 3
    // columns, so cell 3 starts at (0, 2). Asking for 5 frames from cell 4 gives 2, because only
    // cells 4 and 5 exist.
    const int image = plat::LoadAnimImage(path, c.cellW, c.cellH, c.first, c.count, false, false);
    // Failing cases skip the checks below. This also keeps the zero-width case away from the
    // division by cellW.
    if (c.frames == 0) {
      EXPECT_EQ(image, 0);
      continue;
    }
    ASSERT_NE(image, 0);
    EXPECT_EQ(plat::ImageWidth(image), c.cellW);
    EXPECT_EQ(plat::ImageHeight(image), c.cellH);
    ASSERT_EQ(plat::ImageFrames(image), c.frames);
    const int columns = 6 / c.cellW;
    for (int f = 0; f < c.frames; ++f) {
      const int cell = c.first + f;
      const int left = cell % columns * c.cellW, top = cell / columns * c.cellH;
      for (int y = 0; y < c.cellH; ++y)
        for (int x = 0; x < c.cellW; ++x)
          EXPECT_EQ(plat::ReadImagePixel(image, f, x, y), sheetPixel(left + x, top + y))
              << "frame " << f << " pixel (" << x << ", " << y << ")";
      // A read one column past the cell's right edge returns 0, so a frame holds only its own cell
      // and nothing from its neighbour.
      EXPECT_EQ(plat::ReadImagePixel(image, f, c.cellW, 0), 0u) << "outside the cell";
    }
  }
}

std::string Bytes(const std::string& path) { return harness::ReadFile(path); }

// The bitwise CRC-32 that PNG stores after each chunk, run over bytes [from, from + length).
uint32_t Crc32(const std::string& bytes, size_t from, size_t length) {
  uint32_t crc = 0xffffffffu;
  for (size_t i = from; i < from + length; ++i) {
    crc ^= uint8_t(bytes[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes v big-endian, as PNG stores its integers, most significant byte first.
void Put32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (24 - 8 * i));
}

// A PNG whose header claims another size, with the header's CRC made right
// so only the size is wrong.
std::string Resized(std::string png, uint32_t width, uint32_t height) {
  // Signature (8), IHDR length and type (8), then width and height.
  Put32(png, 16, width);
  Put32(png, 20, height);
  // The CRC starts at the chunk type at offset 12 and covers 4 type bytes plus 13 data bytes,
  // which is 17. It is stored right after them at offset 29.
  Put32(png, 29, Crc32(png, 12, 17));
  return png;
}

// Every broken or missing file must fail in both LoadImage and LoadAnimImage, and no failure may
// use up an image handle.
TEST_F(ImageLoading, AMissingOrBrokenFileGivesHandleZeroAndNothingElse) {
  std::vector<uint8_t> rgba(16 * 16 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 31 + 7);
  ASSERT_TRUE(plat::SavePng(Path("good.png"), 16, 16, rgba.data(), 0));
  const std::string good = Bytes(Path("good.png"));
  ASSERT_GT(good.size(), 1024u);   // stored, so a cut lands inside the pixel data
  std::string badCrc = good;
  // Byte 17 is the second byte of the width. Flipping its low bit turns the width 16 into 65552
  // while leaving the old CRC in place.
  badCrc[17] ^= 0x01;              // the width, under a CRC that no longer matches

  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"missing file", "(never written)"},
      {"empty file", std::string()},
      {"text", "this is not a picture, only words in a file named .png\n"},
      {"signature only", good.substr(0, 8)},
      {"cut after the header", good.substr(0, 33)},
      {"cut inside the pixel data", good.substr(0, good.size() / 2)},
      {"header CRC wrong", badCrc},
      {"claims more rows than its data holds", Resized(good, 16, 32)},
      {"claims 30000 x 30000 pixels", Resized(good, 30000, 30000)},
      {"claims 40000 x 1 pixels", Resized(good, 40000, 1)},
      {"claims 0 x 16 pixels", Resized(good, 0, 16)},
      {"a chunk claims a gigabyte", Resized(good, 16, 16).insert(33, std::string("\x40\0\0\0tEXt", 8))},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("bad" + std::to_string(n++) + ".png");
    // The missing-file case is the only one with nothing written, so its path never exists.
    if (std::string(c.name) != "missing file") harness::WriteFile(path, c.bytes);
    EXPECT_EQ(plat::LoadImage(path, true, false), 0);
    EXPECT_EQ(plat::LoadAnimImage(path, 4, 4, 0, 2, true, false), 0);
  }
  // The failures left no entries behind: the good file takes the first handle.
  EXPECT_EQ(plat::LoadImage(Path("good.png"), true, false), 1);
  // Pixel (1, 0) comes from source bytes 4 to 7, in R, G, B, A order. The loaded image must report
  // them unchanged in ARGB order.
  EXPECT_EQ(plat::ReadImagePixel(1, 0, 1, 0), Argb(rgba[7], rgba[4], rgba[5], rgba[6]));
}

// Calls the decoder directly with a pixel limit. A 4 x 4 image has 16 pixels, so a limit of 16
// passes and 15 fails.
TEST_F(ImageLoading, TheDecoderRefusesImagesAboveItsPixelLimitBeforeDecoding) {
  std::vector<uint8_t> rgba(4 * 4 * 4, 255);
  ASSERT_TRUE(plat::SavePng(Path("four.png"), 4, 4, rgba.data(), 6));
  const std::string bytes = Bytes(Path("four.png"));
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  plat::detail::DecodedPng out;
  EXPECT_TRUE(plat::detail::DecodePng(data, bytes.size(), false, out, 16));
  EXPECT_EQ(out.argb.size(), 16u);
  // The failed call also clears out, even though it still held the earlier successful result: no
  // pixels are left and the width is 0.
  EXPECT_FALSE(plat::detail::DecodePng(data, bytes.size(), false, out, 15));
  EXPECT_TRUE(out.argb.empty());
  EXPECT_EQ(out.width, 0);
}

// A sheet costs its pixels twice over (the copy kept for reads, the
// texture), so the loader's limit keeps any one file to some 50 MB: 2048 x
// 2048 loads, a pixel more does not (8192 x 8192 once took 694 MB).
TEST_F(ImageLoading, ASheetLargerThan2048By2048IsRefused) {
  const struct {
    int width, height;
    bool loads;
  } cases[] = {{2048, 2048, true}, {4096, 1024, true}, {2049, 2048, false}, {4096, 1025, false}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * c.height * 4, 0);
    const std::string path = Path(std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
    ASSERT_TRUE(plat::SavePng(path, c.width, c.height, rgba.data(), 1));
    const int image = plat::LoadImage(path, false, false);
    EXPECT_EQ(image != 0, c.loads) << c.width << " x " << c.height;
    // Each loaded sheet is freed at once, so the next large case does not stack its memory on top
    // of this one.
    if (image) plat::FreeImage(image);
  }
}

TEST_F(ImageLoading, GrabbingTheBackBufferGivesAnOpaqueCanvasSizedImage) {
  plat::ClearScreen();
  plat::SetColor(10, 200, 30);
  plat::DrawRect(5, 5, 10, 10);
  plat::SetColor(255, 255, 255);
  plat::DrawRect(41, 40, 1, 1);   // one display pixel of the four under canvas pixel (20, 20) below
  int image = plat::GrabBackBuffer();
  ASSERT_NE(image, 0);
  EXPECT_EQ(plat::ImageWidth(image), 800);
  EXPECT_EQ(plat::ImageHeight(image), 600);
  // The colour (10, 200, 30) reads back as 0xff0ac81e. Pixel (4, 7) lies one column left of the
  // rectangle and stays black.
  EXPECT_EQ(plat::ReadImagePixel(image, 0, 7, 7), 0xff0ac81eu);
  EXPECT_EQ(plat::ReadImagePixel(image, 0, 4, 7), 0xff000000u);
  EXPECT_EQ(plat::ReadImagePixel(image, 0, 41, 40), 0xffffffffu);

  // The same display pixels under a canvas of half the size: each canvas
  // pixel is the mean of 2 x 2 display pixels.
  plat::SetVirtualResolution(400, 300);
  image = plat::GrabBackBuffer();
  ASSERT_NE(image, 0);
  EXPECT_EQ(plat::ImageWidth(image), 400);
  EXPECT_EQ(plat::ImageHeight(image), 300);
  EXPECT_EQ(plat::ReadImagePixel(image, 0, 4, 4), 0xff0ac81eu);
  // Canvas pixel (20, 20) covers display pixels 40 to 41 in both directions. Only one of the four
  // is white, so its mean is 255 / 4 = 63.75, which reads as 0x40. Canvas pixel (21, 20) covers 42
  // to 43 and is black.
  EXPECT_EQ(plat::ReadImagePixel(image, 0, 20, 20), 0xff404040u);
  EXPECT_EQ(plat::ReadImagePixel(image, 0, 21, 20), 0xff000000u);
}

}  // namespace

// An image kept for drawing only reads as nothing and overlaps nothing, and
// is drawn as before; another image keeps its pixels. One kept for reading
// only draws nothing and reads as before.
TEST_F(ImageLoading, ImagesKeptForDrawingOrReadingOnlyDoOnlyThat) {
  std::vector<uint8_t> red(16 * 16 * 4);
  // Every fourth byte starts a pixel: red is 255, green and blue stay 0, and alpha is 255, giving
  // opaque red.
  for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
  const int drawn = plat::CreateImage(16, 16, red.data(), false);
  const int read = plat::CreateImage(16, 16, red.data(), false);
  ASSERT_NE(drawn, 0);
  // The two images overlap before anything is dropped, so the false results after
  // KeepNoImagePixels come from that call and not from the poses.
  ASSERT_TRUE(plat::ImagesOverlap(drawn, 0, 50, 50, 1, 1, 0, read, 0, 52, 52, 1, 1, 0));
  // After this call the image reads as 0 and overlaps nothing in either argument order. The other
  // image, made from the same bytes, still reads red.
  plat::KeepNoImagePixels(drawn);
  EXPECT_EQ(plat::ReadImagePixel(drawn, 0, 3, 3), 0u);
  EXPECT_EQ(plat::ReadImagePixel(read, 0, 3, 3), 0xffff0000u);
  EXPECT_FALSE(plat::ImagesOverlap(drawn, 0, 50, 50, 1, 1, 0, read, 0, 52, 52, 1, 1, 0));
  EXPECT_FALSE(plat::ImagesOverlap(read, 0, 52, 52, 1, 1, 0, drawn, 0, 50, 50, 1, 1, 0));
  plat::ClearScreen();
  // Puts the canvas back to the display size after the half-size grab above, so canvas and display
  // pixels match again.
  plat::SetVirtualResolution(800, 600);
  plat::DrawImage(drawn, 100, 100, 0);
  const int shown = plat::GrabBackBuffer();
  EXPECT_EQ(plat::ReadImagePixel(shown, 0, 104, 104), 0xffff0000u) << "drawn as loaded";

  // The other way round: an image kept for reading only draws nothing.
  plat::KeepNoImageTexture(read);
  plat::ClearScreen();
  plat::DrawImage(read, 100, 100, 0);
  plat::DrawImage(drawn, 300, 100, 0);
  const int shownAgain = plat::GrabBackBuffer();
  EXPECT_EQ(plat::ReadImagePixel(shownAgain, 0, 104, 104), 0xff000000u);
  EXPECT_EQ(plat::ReadImagePixel(shownAgain, 0, 304, 104), 0xffff0000u);
  EXPECT_EQ(plat::ReadImagePixel(read, 0, 3, 3), 0xffff0000u) << "its pixels are still read";
}
