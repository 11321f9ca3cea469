/*
 * Packs and reads a word list in which words are grouped by length and each length's sorted words
 * are cut into blocks: the first word of a block is stored whole, and each later word is stored as
 * a byte counting the letters it shares with the word before, followed by its remaining letters.
 * PackWords writes the format, and Parse checks every field, order and byte before keeping the
 * buffer and recording where each block starts. The queries then decode through ForEachInBlock,
 * which does no checks of its own and relies on Parse having accepted the bytes. IsWord
 * binary-searches block first words, RandomWord jumps straight to one block, and the others scan
 * whole lengths.
 */
#include "bench/words/front_coded_list.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace words_bench {

namespace {
constexpr char kMagic[8] = {'T', 'S', 'W', 'O', 'R', 'D', 'S', '1'};
// The header is the 8-byte magic, the block size and the longest length; a table of two 4-byte
// fields per length (word count, byte count) follows it.
constexpr size_t kHeadBytes = 16;

// Little-endian whatever the host: bytes 01 02 00 00 read as 513.
uint32_t ReadU32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
void PutU32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Only lowercase a-z; Parse rejects any other byte in a word, and WordsFromLetters folds A-Z down
// before testing.
bool IsLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }
}  // namespace

// Empty input returns the starting value unchanged.
uint32_t WordsChecksum(const unsigned char* bytes, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

// Within each length the words keep the caller's sorted order; the stored counts and byte sizes
// are what Parse later checks against.
std::vector<unsigned char> PackWords(const std::vector<std::string>& sortedWords, uint32_t blockWords) {
  int maxLength = 0;
  for (const std::string& w : sortedWords) maxLength = std::max(maxLength, static_cast<int>(w.size()));
  std::vector<std::vector<const std::string*>> byLength(maxLength + 1);
  for (const std::string& w : sortedWords) byLength[w.size()].push_back(&w);

  std::vector<std::vector<unsigned char>> data(maxLength + 1);
  for (int length = 1; length <= maxLength; ++length) {
    const auto& list = byLength[length];
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string& w = *list[i];
      size_t shared = 0;
      // Blocks restart whole so any block decodes alone. With "car" then "cat" inside one block,
      // "cat" is stored as 2, 't'.
      if (i % blockWords != 0) {
        const std::string& before = *list[i - 1];
        while (shared < w.size() && before[shared] == w[shared]) ++shared;
        data[length].push_back(static_cast<unsigned char>(shared));
      }
      data[length].insert(data[length].end(), w.begin() + shared, w.end());
    }
  }
  std::vector<unsigned char> out(kMagic, kMagic + 8);
  PutU32(out, blockWords);
  PutU32(out, static_cast<uint32_t>(maxLength));
  for (int length = 1; length <= maxLength; ++length) {
    PutU32(out, static_cast<uint32_t>(byLength[length].size()));
    PutU32(out, static_cast<uint32_t>(data[length].size()));
  }
  for (int length = 1; length <= maxLength; ++length) out.insert(out.end(), data[length].begin(), data[length].end());
  // The checksum covers everything before it, magic included.
  PutU32(out, WordsChecksum(out.data(), out.size()));
  return out;
}

// The buffer is moved into the list only on success, so block offsets index the list's own bytes.
std::optional<FrontCodedList> FrontCodedList::Parse(std::vector<unsigned char> bytes, std::string& why) {
  const size_t size = bytes.size();
  const unsigned char* b = bytes.data();
  // 20 bytes at least: the header plus the checksum.
  if (size < kHeadBytes + 4 || std::memcmp(b, kMagic, 8) != 0) {
    why = "not a word list (no TSWORDS1 header)";
    return std::nullopt;
  }
  // Checked before any field is read, so a changed byte fails here rather than in the bounds
  // checks below.
  if (ReadU32(b + size - 4) != WordsChecksum(b, size - 4)) {
    why = "damaged (its checksum does not match)";
    return std::nullopt;
  }
  FrontCodedList list;
  list.blockWords_ = ReadU32(b + 8);
  const uint32_t maxLength = ReadU32(b + 12);
  if (list.blockWords_ < 1 || list.blockWords_ > 255) {
    why = "damaged (block size " + std::to_string(list.blockWords_) + ")";
    return std::nullopt;
  }
  // The size test guarantees the whole per-length table lies inside the file before it is read.
  if (maxLength < 1 || maxLength > kMaxWordLength || size < kHeadBytes + 8 * maxLength + 4) {
    why = "damaged (longest word " + std::to_string(maxLength) + ")";
    return std::nullopt;
  }
  list.maxLength_ = static_cast<int>(maxLength);
  list.buckets_.resize(maxLength + 1);
  // at walks the word data; end stops short of the checksum. Both are 64-bit, and bucketBytes is
  // bounded by end - at, so at + bucketBytes stays within the file.
  uint64_t at = kHeadBytes + 8 * maxLength;
  const uint64_t end = size - 4;
  // word keeps the previous word's letters below shared, so only the tail needs writing.
  std::array<unsigned char, kMaxWordLength> word{}, last{};
  for (uint32_t length = 1; length <= maxLength; ++length) {
    Bucket& bucket = list.buckets_[length];
    const unsigned char* entry = b + kHeadBytes + 8 * (length - 1);
    bucket.count = ReadU32(entry);
    const uint64_t bucketBytes = ReadU32(entry + 4);
    const std::string where = "words of " + std::to_string(length) + " letters";
    // Every word takes at least a byte, so the count is bounded by the file.
    if (bucketBytes > end - at || bucket.count > bucketBytes) {
      why = "damaged (" + where + " run past the end)";
      return std::nullopt;
    }
    bucket.start = static_cast<uint32_t>(at);
    const uint64_t bucketEnd = at + bucketBytes;
    for (uint32_t i = 0; i < bucket.count; ++i) {
      size_t shared = 0;
      // These offsets are what IsWord's search and ForEachInBlock's start rely on.
      if (i % list.blockWords_ == 0) {
        bucket.blockStarts.push_back(static_cast<uint32_t>(at));
      } else {
        // shared must be below length, so every word after a block's first adds at least one
        // stored letter.
        if (at >= bucketEnd || b[at] >= length) {
          why = "damaged (" + where + ": a bad shared count)";
          return std::nullopt;
        }
        shared = b[at++];
      }
      if (bucketEnd - at < length - shared) {
        why = "damaged (" + where + " run past their bytes)";
        return std::nullopt;
      }
      for (size_t k = shared; k < length; ++k) {
        if (!IsLetter(b[at])) {
          why = "damaged (" + where + ": a byte that is not a letter)";
          return std::nullopt;
        }
        word[k] = b[at++];
      }
      // Strictly increasing, and a shared count that is exactly the prefix
      // the word shares, so lookups may stop at the first larger word.
      const bool inOrder = i == 0 || std::memcmp(word.data(), last.data(), length) > 0;
      // If the letter after the shared count matched too, the count would understate the prefix;
      // WordsFromLetters depends on it being exact.
      const bool exactShare = shared == 0 || word[shared] != last[shared];
      if (!inOrder || !exactShare) {
        why = "damaged (" + where + " out of order)";
        return std::nullopt;
      }
      last = word;
    }
    // Each length must use exactly its declared bytes, and the lengths together exactly the data
    // area.
    if (at != bucketEnd) {
      why = "damaged (" + where + ": bytes left over)";
      return std::nullopt;
    }
    list.total_ += static_cast<int>(bucket.count);
  }
  if (at != end) {
    why = "damaged (bytes after the last words)";
    return std::nullopt;
  }
  list.bytes_ = std::move(bytes);
  return list;
}

// The last block may be short: with 70 words and blocks of 32, block 2 holds 70 - 64 = 6 words.
template <typename Visit>
void FrontCodedList::ForEachInBlock(int length, uint32_t block, Visit&& visit) const {
  const Bucket& bucket = buckets_[length];
  const unsigned char* p = bytes_.data() + bucket.blockStarts[block];
  const uint32_t first = block * blockWords_;
  const uint32_t n = std::min(blockWords_, bucket.count - first);
  char word[kMaxWordLength];
  std::memcpy(word, p, length);
  p += length;
  if (!visit(word, 0)) return;
  for (uint32_t i = 1; i < n; ++i) {
    const int shared = *p++;
    std::memcpy(word + shared, p, length - shared);
    p += length - shared;
    if (!visit(word, shared)) return;
  }
}

int FrontCodedList::CountOfLength(int length) const {
  if (length < 1 || length > maxLength_) return 0;
  return static_cast<int>(buckets_[length].count);
}

bool FrontCodedList::IsWord(std::string_view word) const {
  const int length = static_cast<int>(word.size());
  if (CountOfLength(length) == 0) return false;
  const Bucket& bucket = buckets_[length];
  // The last block whose first word is not after the word.
  const auto& starts = bucket.blockStarts;
  // low settles on the last block whose whole first word is not after word; a word before every
  // block leaves low at 0.
  size_t low = 0, high = starts.size();
  while (high - low > 1) {
    const size_t mid = (low + high) / 2;
    if (std::memcmp(bytes_.data() + starts[mid], word.data(), length) <= 0) low = mid;
    else high = mid;
  }
  bool found = false;
  // The scan stops at the first word not below the target, and found records whether that word was
  // equal.
  ForEachInBlock(length, static_cast<uint32_t>(low), [&](const char* w, int) {
    const int order = std::memcmp(w, word.data(), length);
    found = order == 0;
    return order < 0;
  });
  return found;
}

std::string FrontCodedList::RandomWord(int length, RandomSequence& random) const {
  const int count = CountOfLength(length);
  if (count == 0) return {};
  // Block k / blockWords_, position k % blockWords_: with blocks of 32, k = 70 skips 6 words of
  // block 2 and returns the seventh.
  const uint32_t k = static_cast<uint32_t>(random.Below(static_cast<uint64_t>(count)));
  uint32_t index = 0;
  std::string out;
  ForEachInBlock(length, k / blockWords_, [&](const char* w, int) {
    if (index++ < k % blockWords_) return true;
    out.assign(w, length);
    return false;
  });
  return out;
}

// Every block of the length is scanned; results come out in stored, sorted order. Characters other
// than '?' must match exactly.
std::vector<std::string> FrontCodedList::WordsMatching(std::string_view pattern) const {
  std::vector<std::string> out;
  const int length = static_cast<int>(pattern.size());
  const int count = CountOfLength(length);
  for (uint32_t block = 0; count > 0 && block < buckets_[length].blockStarts.size(); ++block) {
    ForEachInBlock(length, block, [&](const char* w, int) {
      int k = 0;
      while (k < length && (pattern[k] == '?' || pattern[k] == w[k])) ++k;
      if (k == length) out.emplace_back(w, length);
      return true;
    });
  }
  return out;
}

std::vector<std::string> FrontCodedList::WordsFromLetters(std::string_view rack) const {
  std::array<int, 26> have{};
  int letters = 0;
  // Other characters in the rack are ignored and do not count as letters.
  for (char c : rack) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (IsLetter(static_cast<unsigned char>(c))) {
      ++have[c - 'a'];
      ++letters;
    }
  }
  std::vector<std::string> out;
  for (int length = 1; length <= std::min(letters, maxLength_); ++length) {
    const Bucket& bucket = buckets_[length];
    for (uint32_t block = 0; block < bucket.blockStarts.size(); ++block) {
      // used counts the letters of the first fit letters of the word before;
      // a word sharing more than fit letters fails where that one did.
      std::array<int, 26> used{};
      // fit is how many leading letters of the word before fitted the rack, and used holds their
      // counts; both restart at zero with each block's whole first word.
      int fit = 0;
      char before[kMaxWordLength];
      ForEachInBlock(length, block, [&](const char* w, int shared) {
        // This word shares more than fit letters with the one before, so it fails at that same
        // letter; before is still updated so the next shared count refers to this word.
        if (fit < shared) {
          std::memcpy(before, w, length);
          return true;
        }
        // Drop the counts of letters beyond the shared prefix, then extend from there. After "tea"
        // (fit 3), "ted" shares 2: the 'a' is returned and only 'd' is tested.
        for (int k = shared; k < fit; ++k) --used[before[k] - 'a'];
        fit = shared;
        while (fit < length && used[w[fit] - 'a'] < have[w[fit] - 'a']) ++used[w[fit++] - 'a'];
        if (fit == length) out.emplace_back(w, length);
        std::memcpy(before, w, length);
        return true;
      });
    }
  }
  return out;
}

void FrontCodedList::ForEachWord(const std::function<bool(std::string_view)>& visit) const {
  for (int length = 1; length <= maxLength_; ++length) {
    bool go = true;
    for (uint32_t block = 0; go && block < buckets_[length].blockStarts.size(); ++block)
      ForEachInBlock(length, block, [&](const char* w, int) { return go = visit(std::string_view(w, length)); });
    if (!go) return;
  }
}

}  // namespace words_bench
