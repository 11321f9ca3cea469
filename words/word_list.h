// The word list as packed in words.dat (the format is described in
// assets/README.md): words of a-z only, as a word graph whose shared prefixes
// and shared endings are stored once, its edges packed in a bit stream. The
// packed bytes are used as they are; a parse checks every edge once (letters,
// order, targets, no loops, bounded depth and size), so no query can read out
// of bounds, loop or meet words out of order, whatever file it came from.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/random_sequence.h"

namespace words {

constexpr int kMaxWordLength = 64;
// A list is refused past these: far above any dictionary, they bound the work
// a small file of many shared paths could ask of the load.
constexpr uint64_t kMaxWords = uint64_t{1} << 22;
constexpr uint64_t kMaxTreeLetters = uint64_t{1} << 23;

class WordList {
 public:
  // The list in the bytes, or nothing with the reason in why.
  static std::optional<WordList> Parse(std::vector<unsigned char> bytes, std::string& why);

  bool IsWord(std::string_view word) const;
  // A word of the length, each equally likely; empty when there is none.
  std::string RandomWord(int length, RandomSequence& random) const;
  // The words the pattern matches, '?' standing for any letter, sorted.
  std::vector<std::string> WordsMatching(std::string_view pattern) const;
  // Every word the rack's letters make, each letter used at most as often as
  // the rack holds it: shorter words first, sorted within a length.
  std::vector<std::string> WordsFromLetters(std::string_view rack) const;
  int CountOfLength(int length) const;
  int Count() const { return total_; }
  int MaxLength() const { return maxLength_; }
  // Every word, by length and then sorted, until visit returns false.
  void ForEachWord(const std::function<bool(std::string_view)>& visit) const;
  // The bytes kept: the graph and the index built at load.
  size_t Bytes() const;

 private:
  struct Edge {
    uint32_t next = 0;   // bit offset of the node's next edge
    uint32_t child = 0;  // bit offset of the child's first edge
    int letter = 0;
    bool last = false, final = false, hasChild = false, follows = false;
  };
  // A walk down the graph in alphabetical order: at each depth the offset of
  // the next edge to take (kDone when the node is spent) and the letters.
  struct Walk {
    int depth = 0;
    uint32_t at[kMaxWordLength] = {};
    char word[kMaxWordLength] = {};
  };
  enum class Step { kSkip, kDescend, kStop };
  // A word of a length whose place in the length's order is known, to start
  // a random pick's count from near the word drawn.
  struct Checkpoint {
    uint32_t index = 0;
    uint32_t text = 0;  // offset of its letters in checkpointText_
  };

  Edge Decode(uint32_t at) const;
  uint32_t NodeEnd(uint32_t at) const;
  // Why the edge at the offset is not a good edge (nothing when it is), the
  // node's letter before it given.
  const char* EdgeFault(uint32_t at, int before) const;
  // The child of an edge that has one; a child written right after its
  // parent's edges is found by stepping over them.
  uint32_t ChildOf(const Edge& edge) const;
  // Steps through the graph from the walk's state, offering each edge's
  // prefix to step (its letters, whether it is a word, whether longer words
  // go through it), no deeper than maxDepth letters.
  template <typename Stepper>
  void Run(Walk& walk, int maxDepth, Stepper&& step) const;
  // Places the walk just after the word's last edge (the word is in the list).
  void Seek(Walk& walk, std::string_view word) const;
  // Walks every path once: the counts by length, the checkpoints, and the
  // fault that makes the graph unusable (nothing when there is none).
  const char* Survey();
  void BuildJumps();

  std::vector<unsigned char> bits_;  // the graph, and 8 zero bytes for reads
  int shortBits_ = 0, longBits_ = 0;
  uint32_t pointerBits_[4] = {};  // by the edge's kind
  uint32_t pointerMask_[4] = {};
  uint32_t root_ = 0, graphBits_ = 0;
  int counts_[kMaxWordLength + 1] = {};
  int maxLength_ = 0;
  int total_ = 0;
  // Where the words of one and two letters' prefixes go, so a lookup skips
  // the graph's widest nodes.
  struct Jump {
    uint32_t child = 0;
    bool exists = false, word = false, more = false;
  };
  Jump first_[26] = {};
  Jump second_[26 * 26] = {};
  std::vector<std::vector<Checkpoint>> checkpoints_;  // by length
  std::string checkpointText_;
};

// The packed bytes of a list of a-z words (sorted, no repeats, 1-64 letters);
// the words' checks are the caller's (the packer's). Pointers to the first
// bits of the graph take shortBits, the others as many as the graph needs.
std::vector<unsigned char> PackWords(const std::vector<std::string>& sortedWords, int shortBits = 14);
// The checksum the file ends with (32-bit FNV-1a).
uint32_t WordsChecksum(const unsigned char* bytes, size_t size);

}  // namespace words
