// The music's own random numbers: PCG32 with its range and chance made here,
// never by the standard library's distributions, whose results differ
// between standard libraries. The same seed gives the same tune on the
// desktop and in the browser.
#pragma once

#include <cstdint>

namespace music {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }

  void Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }

  uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
  }

  // 0 .. count-1 (0 when count is 0 or less); the multiply-shift's bias is
  // below one part in 2^24 for the small counts music asks for.
  int Below(int count) {
    if (count <= 0) return 0;
    return static_cast<int>((static_cast<uint64_t>(Next()) * static_cast<uint32_t>(count)) >> 32);
  }

  // low .. high inclusive.
  int Between(int low, int high) { return high < low ? low : low + Below(high - low + 1); }

  // 0 <= x < 1 in steps of 2^-24.
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

  bool Chance(float probability) { return Unit() < probability; }

 private:
  static constexpr uint64_t kIncrement = 1442695040888963407ULL;
  uint64_t state_ = 0;
};

}  // namespace music
