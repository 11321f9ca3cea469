#include "scores/scores.h"

#include <algorithm>

#include "scores/score_table.h"

ScoresList LocalScores;
std::string PlayerName = "Player";
std::string OnlineUser;
std::string OnlinePassword;

Scores::Scores() : Best(31, 0) {}

int32_t Scores::Compare(const Scores* other) const {
  if (!other) return 1;
  // Unsigned, so a difference beyond 64 bits wraps instead of overflowing.
  const uint64_t difference = static_cast<uint64_t>(other->Timestamp) - static_cast<uint64_t>(Timestamp);
  return static_cast<int32_t>(static_cast<uint32_t>(difference));
}

void MakeScoreTables() {
  LocalScores.clear();
  PlayerName = "Player";
  OnlineUser.clear();
  OnlinePassword.clear();
  ScoreFileRecords.clear();
}

void SortScores(ScoresList& list) {
  // A bottom-up merge sort of our own: stable, and it stays in bounds even
  // when the 32-bit differences of far-apart timestamps do not order
  // consistently (a library sort may not).
  ScoresList buffer(list.size());
  for (size_t width = 1; width < list.size(); width *= 2) {
    for (size_t left = 0; left < list.size(); left += 2 * width) {
      const size_t middle = std::min(left + width, list.size());
      const size_t right = std::min(left + 2 * width, list.size());
      size_t a = left, b = middle, out = left;
      while (a < middle && b < right) {
        // Take from the right run only when it is strictly before the left one.
        if (list[b]->Compare(list[a].get()) < 0) buffer[out++] = list[b++];
        else buffer[out++] = list[a++];
      }
      while (a < middle) buffer[out++] = list[a++];
      while (b < right) buffer[out++] = list[b++];
    }
    list.swap(buffer);
  }
}
