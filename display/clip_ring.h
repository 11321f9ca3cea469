// The kept frames of a clip: palette pictures of one size in a ring of
// fixed length, the oldest held whole and each later one as its change from
// the one kept before it. From one shown frame to the next only the moving
// sprites, the score and the pop-ups change, so ten seconds of play hold a
// few pictures' worth of bytes, and a still title about two; a frame that
// changes everywhere costs no more than a whole picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ClipRing {
 public:
  // Empties the ring for pictures of pixels bytes each, at most capacity of them.
  void Reset(size_t pixels, int capacity);
  // Keeps the picture (pixels bytes) kept at the given moment; when the
  // ring is full the oldest goes.
  void Keep(const uint8_t* picture, uint32_t at);
  // Lets the oldest pictures go while one is kept more than ms before the
  // newest: the ring is long enough for the fastest rate, and a slower one
  // must not hold more than its time's worth.
  void DropOlderThan(uint32_t ms);
  int Held() const { return held_; }
  // When the i-th held picture (0 the oldest) was kept.
  uint32_t KeptAt(int i) const;
  // The held pictures from the from-th to the newest, whole, one after the
  // other in one block.
  std::vector<uint8_t> Pictures(int from) const;
  // What the held pictures take now.
  size_t MemoryBytes() const;

 private:
  struct Kept {
    std::vector<uint8_t> change;   // from the picture kept before it (none for the oldest)
    uint32_t at = 0;
  };
  const Kept& Nth(int i) const { return ring_[static_cast<size_t>((oldest_ + i) % capacity_)]; }
  // The second oldest becomes the one held whole.
  void DropOldest();

  size_t pixels_ = 0;
  int capacity_ = 0, oldest_ = 0, held_ = 0;
  std::vector<Kept> ring_;
  std::vector<uint8_t> oldestPicture_, newestPicture_;
  std::vector<uint8_t> scratch_;   // a change being made, reused
};
