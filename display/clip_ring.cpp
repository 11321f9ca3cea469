#include "display/clip_ring.h"

#include <cstring>

namespace {
// A change is a list of runs: 4 bytes of pixels left as they were, 4 bytes
// of count, then that many new pixels. Unchanged stretches shorter than
// this are carried in the run, which costs less than a new run's 8 bytes.
constexpr size_t kShortestGap = 8;

void PutCount(std::vector<uint8_t>& out, size_t n) {
  const uint32_t v = static_cast<uint32_t>(n);
  const size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &v, 4);
}

uint32_t GetCount(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, 4);
  return v;
}

bool SameEight(const uint8_t* a, const uint8_t* b) {
  uint64_t x = 0, y = 0;
  std::memcpy(&x, a, 8);
  std::memcpy(&y, b, 8);
  return x == y;
}

void MakeChange(const uint8_t* was, const uint8_t* now, size_t n, std::vector<uint8_t>& out) {
  out.clear();
  size_t i = 0, written = 0;   // written: where the last run ended
  while (i < n) {
    while (i + 8 <= n && SameEight(was + i, now + i)) i += 8;
    while (i < n && was[i] == now[i]) ++i;
    if (i == n) break;
    size_t last = i;   // the last changed pixel of this run
    for (size_t j = i + 1; j < n && j - last <= kShortestGap; ++j)
      if (was[j] != now[j]) last = j;
    PutCount(out, i - written);
    PutCount(out, last + 1 - i);
    out.insert(out.end(), now + i, now + last + 1);
    i = written = last + 1;
  }
}

void ApplyChange(uint8_t* picture, const std::vector<uint8_t>& change) {
  size_t at = 0;
  for (size_t k = 0; k + 8 <= change.size();) {
    at += GetCount(&change[k]);
    const uint32_t count = GetCount(&change[k + 4]);
    std::memcpy(picture + at, &change[k + 8], count);
    at += count;
    k += 8 + count;
  }
}
}  // namespace

void ClipRing::Reset(size_t pixels, int capacity) {
  pixels_ = pixels;
  capacity_ = capacity > 0 ? capacity : 1;
  oldest_ = held_ = 0;
  ring_.clear();
  ring_.resize(static_cast<size_t>(capacity_));
  oldestPicture_.clear();
  newestPicture_.clear();
  oldestPicture_.shrink_to_fit();
  newestPicture_.shrink_to_fit();
}

void ClipRing::Keep(const uint8_t* picture, uint32_t at) {
  if (held_ == 0 || capacity_ == 1) {
    oldestPicture_.assign(picture, picture + pixels_);
    newestPicture_ = oldestPicture_;
    oldest_ = 0, held_ = 1;
    ring_[0] = Kept{{}, at};
    return;
  }
  MakeChange(newestPicture_.data(), picture, pixels_, scratch_);
  if (held_ == capacity_) DropOldest();
  Kept& kept = ring_[static_cast<size_t>((oldest_ + held_) % capacity_)];
  // A copy of its own size: a large change once must not keep its room.
  kept.change = std::vector<uint8_t>(scratch_.begin(), scratch_.end());
  kept.at = at;
  ++held_;
  std::memcpy(newestPicture_.data(), picture, pixels_);
}

void ClipRing::DropOldest() {
  Kept& second = ring_[static_cast<size_t>((oldest_ + 1) % capacity_)];
  ApplyChange(oldestPicture_.data(), second.change);
  second.change = std::vector<uint8_t>();
  oldest_ = (oldest_ + 1) % capacity_;
  --held_;
}

void ClipRing::DropOlderThan(uint32_t ms) {
  while (held_ > 1 && Nth(held_ - 1).at - Nth(0).at > ms) DropOldest();
}

uint32_t ClipRing::KeptAt(int i) const { return Nth(i).at; }

std::vector<uint8_t> ClipRing::Pictures(int from) const {
  if (from < 0) from = 0;
  if (from >= held_) return {};
  std::vector<uint8_t> pictures(static_cast<size_t>(held_ - from) * pixels_);
  std::vector<uint8_t> picture = oldestPicture_;
  for (int i = 0; i < held_; ++i) {
    if (i > 0) ApplyChange(picture.data(), Nth(i).change);
    if (i >= from) std::memcpy(pictures.data() + static_cast<size_t>(i - from) * pixels_, picture.data(), pixels_);
  }
  return pictures;
}

size_t ClipRing::MemoryBytes() const {
  size_t bytes = oldestPicture_.capacity() + newestPicture_.capacity() + scratch_.capacity();
  for (const Kept& k : ring_) bytes += k.change.capacity();
  return bytes;
}
