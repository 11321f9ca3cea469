// The word list's first format, kept in the bench as a candidate to measure
// the word graph against: words of a-z kept by length, each length in sorted
// blocks of front-coded words with a byte a letter.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/random_sequence.h"

namespace words_bench {

constexpr int kMaxWordLength = 64;

class FrontCodedList {
 public:
  // The list in the bytes, or nothing with the reason in why.
  static std::optional<FrontCodedList> Parse(std::vector<unsigned char> bytes, std::string& why);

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
  size_t Bytes() const { return bytes_.size(); }

 private:
  struct Bucket {
    uint32_t count = 0;
    uint32_t start = 0;                 // offset of its first block in bytes_
    std::vector<uint32_t> blockStarts;  // offsets in bytes_
  };
  // Decodes the block's words in turn into word (length letters), handing
  // each with the count of letters it shares with the one before, until
  // visit returns false.
  template <typename Visit>
  void ForEachInBlock(int length, uint32_t block, Visit&& visit) const;

  std::vector<unsigned char> bytes_;
  std::vector<Bucket> buckets_;  // by length, 0 unused
  uint32_t blockWords_ = 0;
  int maxLength_ = 0;
  int total_ = 0;
};

// The packed bytes of a list of a-z words (sorted, no repeats); the words'
// checks are the caller's (the packer's).
std::vector<unsigned char> PackWords(const std::vector<std::string>& sortedWords, uint32_t blockWords = 32);
// The checksum the file ends with (32-bit FNV-1a).
uint32_t WordsChecksum(const unsigned char* bytes, size_t size);

}  // namespace words_bench
