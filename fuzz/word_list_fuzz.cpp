// Feeds arbitrary bytes to the word list's reader. The first byte chooses
// whether the rest is taken as it is or resealed with a correct checksum, so
// the structure's checks are reached and not only the checksum's. A list
// that is accepted must answer every query consistently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "words/word_list.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<unsigned char> bytes(data + 1, data + size);
  if ((data[0] & 1) && bytes.size() >= 4) {
    const uint32_t sum = words::WordsChecksum(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<unsigned char>(sum >> (8 * i));
  }
  std::string why;
  const std::optional<words::WordList> list = words::WordList::Parse(std::move(bytes), why);
  if (!list) {
    Check(!why.empty());
    return 0;
  }
  // A small file can hold millions of words through shared paths: the
  // whole list is compared only when it is short, its first words always.
  const bool whole = list->Count() <= 20000;
  std::string letters;
  int seen = 0;
  list->ForEachWord([&](std::string_view w) {
    Check(list->IsWord(w));
    if (letters.size() < 12) letters += w.substr(0, 2);
    return ++seen < 20000 || whole;
  });
  Check(!whole || seen == list->Count());
  RandomSequence random(data[0]);
  for (int length = 0; length <= list->MaxLength() + 1; ++length) {
    const std::string word = list->RandomWord(length, random);
    Check(word.empty() == (list->CountOfLength(length) == 0));
    Check(word.empty() || list->IsWord(word));
    if (whole)
      Check(static_cast<int>(list->WordsMatching(std::string(length, '?')).size()) == list->CountOfLength(length));
  }
  for (const std::string& w : list->WordsFromLetters(letters)) Check(list->IsWord(w));
  return 0;
}
