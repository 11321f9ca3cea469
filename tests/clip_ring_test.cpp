// The clip's kept frames, held as changes from one to the next: what comes
// back is exactly what was kept, the last of them only, through every kind
// of change, and still pictures take little room.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "display/clip_ring.h"

namespace {
// One byte per pixel, so a 64-by-48 picture is 3072 bytes.
constexpr size_t kPixels = 64 * 48;
// Ten pictures fit, so the 40 keeps below wrap the ring four times.
constexpr int kCapacity = 10;
using Picture = std::vector<uint8_t>;

// make works on the same running picture each time, so each change builds on those before it
// rather than starting from blank.
struct Change {
  const char* name;
  std::function<void(Picture&, int)> make;   // changes the picture for the n-th keep
};

// Eight kinds of change, taken in turn by n % 8, from nothing changed to every pixel. The row
// change writes pixels 640 to 702, row 10 of the 64-wide picture. The sprite box is 16 by 16 on
// rows 10 to 25, with its left edge at n % 40 so it stays inside the 64 columns.
const Change kChanges[] = {
    {"none", [](Picture&, int) {}},
    {"one pixel in the middle", [](Picture& p, int n) { p[kPixels / 2] = static_cast<uint8_t>(n); }},
    {"the first and the last pixel", [](Picture& p, int n) { p.front() = p.back() = static_cast<uint8_t>(n * 3); }},
    {"every other pixel of a row", [](Picture& p, int n) { for (size_t i = 640; i < 704; i += 2) p[i] = static_cast<uint8_t>(n + i); }},
    {"pixels 9 apart", [](Picture& p, int n) { for (size_t i = 5; i < kPixels; i += 9) p[i] = static_cast<uint8_t>(n ^ i); }},
    {"a sprite's box",
     [](Picture& p, int n) {
       const size_t left = static_cast<size_t>(n % 40);
       for (size_t y = 10; y < 26; ++y)
         for (size_t x = left; x < left + 16; ++x) p[y * 64 + x] = static_cast<uint8_t>(n + x);
     }},
    {"everything", [](Picture& p, int n) { for (size_t i = 0; i < kPixels; ++i) p[i] = static_cast<uint8_t>(n * 7 + i); }},
    {"back to one colour", [](Picture& p, int) { std::fill(p.begin(), p.end(), uint8_t{9}); }},
};
}  // namespace

// Times run 1000 + 50 n. Once ten pictures are held, KeptAt(0) is the oldest of the last ten: at n
// = 15 it is 1000 + 50 * 6 = 1300.
TEST(ClipRing, GivesBackExactlyTheLastPicturesKeptThroughEveryKindOfChange) {
  ClipRing ring;
  ring.Reset(kPixels, kCapacity);
  std::vector<Picture> kept;
  Picture picture(kPixels, 0);
  for (int n = 0; n < 40; ++n) {
    const Change& change = kChanges[n % (sizeof kChanges / sizeof kChanges[0])];
    SCOPED_TRACE(change.name);
    SCOPED_TRACE(n);
    change.make(picture, n);
    ring.Keep(picture.data(), static_cast<uint32_t>(1000 + 50 * n));
    kept.push_back(picture);
    const int held = std::min(n + 1, kCapacity);
    ASSERT_EQ(ring.Held(), held);
    EXPECT_EQ(ring.KeptAt(0), static_cast<uint32_t>(1000 + 50 * (n + 1 - held)));
    EXPECT_EQ(ring.KeptAt(held - 1), static_cast<uint32_t>(1000 + 50 * n));
    // Pictures(from) returns pictures from to held - 1, oldest first, back to back. Starting at 0,
    // the middle and the last covers a whole, a partial and a single-picture result.
    for (int from : {0, held / 2, held - 1}) {
      const std::vector<uint8_t> back = ring.Pictures(from);
      ASSERT_EQ(back.size(), static_cast<size_t>(held - from) * kPixels) << from;
      for (int i = from; i < held; ++i) {
        // Picture i of the held ones is the (held - i)-th from the end of everything kept.
        const Picture& want = kept[kept.size() - static_cast<size_t>(held - i)];
        ASSERT_TRUE(std::equal(want.begin(), want.end(), back.begin() + static_cast<long>((i - from) * kPixels)))
            << "picture " << i << " of " << held << " from " << from;
      }
    }
  }
}

// Thirty identical keeps must fit in three pictures' bytes, 9216, where ten whole copies would
// take 30720. Then thirty keeps that change every pixel may take at most 13 * (3072 + 64) = 40768
// bytes.
TEST(ClipRing, AStillPictureTakesLittleRoomAndAChangingOneNoMoreThanWhole) {
  ClipRing ring;
  ring.Reset(kPixels, kCapacity);
  Picture picture(kPixels, 4);
  for (int n = 0; n < 3 * kCapacity; ++n) ring.Keep(picture.data(), static_cast<uint32_t>(n));
  EXPECT_LE(ring.MemoryBytes(), 3 * kPixels) << "ten still frames";
  for (int n = 0; n < 3 * kCapacity; ++n) {
    for (size_t i = 0; i < kPixels; ++i) picture[i] = static_cast<uint8_t>(n + i);
    ring.Keep(picture.data(), static_cast<uint32_t>(n));
  }
  EXPECT_LE(ring.MemoryBytes(), (kCapacity + 3) * (kPixels + 64)) << "ten frames changing everywhere";
}

TEST(ClipRing, KeepsNoPictureOlderThanAskedAndTheRestExactly) {
  // 30 a second into a ring long enough for 40: a second's worth stays.
  ClipRing ring;
  ring.Reset(kPixels, 40);
  std::vector<Picture> kept;
  std::vector<uint32_t> times;
  Picture picture(kPixels, 0);
  for (int n = 0; n < 100; ++n) {
    kChanges[n % (sizeof kChanges / sizeof kChanges[0])].make(picture, n);
    // Integer division spaces the times 33 or 34 ms apart, so n = 30 lands exactly 1000 ms after n
    // = 0. A picture counts as within when it is at most 1000 ms old, so 31 stay once the ring
    // fills, fewer than its 40.
    const uint32_t at = 5000 + static_cast<uint32_t>(n * 100 / 3);
    ring.Keep(picture.data(), at);
    // DropOlderThan runs after every keep, so an older picture may never remain at any point.
    ring.DropOlderThan(1000);
    kept.push_back(picture);
    times.push_back(at);
    int within = 0;
    // at - t is unsigned but cannot wrap, since every earlier time is no later than at.
    for (uint32_t t : times) within += at - t <= 1000;
    ASSERT_EQ(ring.Held(), within) << n;
    EXPECT_EQ(ring.KeptAt(0), times[times.size() - static_cast<size_t>(within)]);
    const std::vector<uint8_t> back = ring.Pictures(0);
    for (int i = 0; i < within; ++i) {
      const Picture& want = kept[kept.size() - static_cast<size_t>(within - i)];
      ASSERT_TRUE(std::equal(want.begin(), want.end(), back.begin() + static_cast<long>(i * kPixels))) << n << " " << i;
    }
  }
}
