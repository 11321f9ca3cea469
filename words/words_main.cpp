// words: the word service from the command line, for authors and checks.
//   words FILE is WORD...         yes or no, a line per word
//   words FILE match PATTERN      the words '?' patterns match, one a line
//   words FILE rack LETTERS       every word the letters make
//   words FILE random LENGTH SEED a word of the length
//   words FILE all                the whole list, sorted
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "words/word_service.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: words FILE is WORD... | match PATTERN | rack LETTERS | random LENGTH SEED | all\n");
  return 2;
}

bool ReadNumber(const char* text, unsigned long long& value) {
  char* end = nullptr;
  if (!*text || *text == '-') return false;
  value = std::strtoull(text, &end, 10);
  return *end == '\0';
}

void PrintAll(const std::vector<std::string>& list) {
  for (const std::string& w : list) std::printf("%s\n", w.c_str());
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[2];
  std::string reason;
  const std::optional<words::WordList> list = words::ReadWordList(argv[1], reason);
  if (!list) {
    std::fprintf(stderr, "words: %s cannot be used: %s\n", argv[1], reason.c_str());
    return 1;
  }
  if (command == "is" && argc >= 4) {
    for (int i = 3; i < argc; ++i) std::printf("%s\n", list->IsWord(argv[i]) ? "yes" : "no");
  } else if (command == "match" && argc == 4) {
    PrintAll(list->WordsMatching(argv[3]));
  } else if (command == "rack" && argc == 4) {
    PrintAll(list->WordsFromLetters(argv[3]));
  } else if (command == "random" && argc == 5) {
    unsigned long long length = 0, seed = 0;
    if (!ReadNumber(argv[3], length) || !ReadNumber(argv[4], seed) || length > words::kMaxWordLength)
      return Usage();
    RandomSequence random(seed);
    const std::string word = list->RandomWord(static_cast<int>(length), random);
    if (word.empty()) {
      std::fprintf(stderr, "words: no word of %llu letters\n", length);
      return 1;
    }
    std::printf("%s\n", word.c_str());
  } else if (command == "all" && argc == 3) {
    std::vector<std::string> all;
    all.reserve(list->Count());
    list->ForEachWord([&all](std::string_view w) {
      all.emplace_back(w);
      return true;
    });
    std::sort(all.begin(), all.end());
    PrintAll(all);
  } else {
    return Usage();
  }
  return 0;
}
