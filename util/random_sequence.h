// A deterministic random sequence (SplitMix64): the same seed gives the same
// numbers with every compiler and standard library, which the standard
// distributions do not promise, so anything drawn from it can be replayed.
#pragma once

#include <cstdint>

class RandomSequence {
 public:
  explicit RandomSequence(uint64_t seed = 0) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, bound); 0 when bound is 0. Draws that would favour the
  // low values (the top partial run of 2^64 mod bound) are drawn again.
  uint64_t Below(uint64_t bound) {
    if (bound == 0) return 0;
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do x = Next();
    while (x >= limit);
    return x % bound;
  }

 private:
  uint64_t state_;
};
