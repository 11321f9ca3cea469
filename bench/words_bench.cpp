// The word list's formats measured side by side in one run: the word graph
// words.dat uses, the front-coded blocks it replaced, and std::unordered_set
// of the same words: size, load, IsWord, WordsFromLetters, and the memory a
// loaded list takes.
// Usage: words_bench WORDS.DAT             every figure
//        words_bench WORDS.DAT --memory    the resident bytes the list adds
//        words_bench WORDS.DAT --memory-set  the same for std::unordered_set
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/words/front_coded_list.h"
#include "platform/platform.h"
#include "words/word_service.h"

namespace {
// The thread's CPU time: the shared machine's other work does not count.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return -1;
}

// The median of runs timings of f, in seconds.
template <typename F>
double Median(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double start = Now();
    f();
    times.push_back(Now() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Size of the blocks of 32 front-coded words with 5-bit letters and a 6-bit
// shared count: counted, not built, as that layout's best case.
size_t FiveBitFrontCodedBytes(const std::vector<std::string>& byLength) {
  uint64_t bits = 0;
  size_t inBlock = 0;
  for (size_t i = 0; i < byLength.size(); ++i) {
    const std::string& w = byLength[i];
    const bool head = i == 0 || byLength[i - 1].size() != w.size() || inBlock == 32;
    if (head) inBlock = 0;
    size_t shared = 0;
    if (!head)
      while (byLength[i - 1][shared] == w[shared]) ++shared;
    bits += (head ? 0 : 6) + 5 * (w.size() - shared) + (head ? 32 : 0);  // a block's offset
    ++inBlock;
  }
  return static_cast<size_t>((bits + 7) / 8);
}

// What a loaded list adds to the process, after a warm-up that reads the
// file and parses a small list (so the libraries' and the parser's own pages
// are in before): resident memory in all, and the part of it that is the
// program's data (RssAnon), beside what the list says it holds.
int Memory(const char* path, bool set) {
  std::string why;
  {
    std::vector<unsigned char> bytes;
    plat::ReadBytes(path, words::kMaxFileBytes, bytes);
    words::WordList::Parse(words::PackWords({"a", "be"}), why);
  }
  const long rss = StatusKb("VmRSS:"), anon = StatusKb("RssAnon:");
  std::optional<words::WordList> list = words::ReadWordList(path, why);
  if (!list) return std::fprintf(stderr, "%s\n", why.c_str()), 1;
  if (set) {
    std::vector<std::string> all;
    list->ForEachWord([&all](std::string_view w) { return all.emplace_back(w), true; });
    const long setRss = StatusKb("VmRSS:");
    std::unordered_set<std::string> hashed(all.begin(), all.end());
    std::printf("unordered_set adds %ld KB resident\n", StatusKb("VmRSS:") - setRss);
    return 0;
  }
  std::printf("list adds %ld KB resident, %ld KB of it data (peak while loading %ld KB above the start); it holds %zu bytes\n",
              StatusKb("VmRSS:") - rss, StatusKb("RssAnon:") - anon, StatusKb("VmHWM:") - rss, list->Bytes());
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[2], "--memory") == 0) return Memory(argv[1], false);
  if (argc == 3 && std::strcmp(argv[2], "--memory-set") == 0) return Memory(argv[1], true);
  if (argc != 2) return 2;
  std::string why;
  std::optional<words::WordList> list;
  const double load = Median(21, [&] { list = words::ReadWordList(argv[1], why); });
  if (!list) return std::fprintf(stderr, "%s\n", why.c_str()), 1;
  std::vector<std::string> byLength;
  list->ForEachWord([&byLength](std::string_view w) { return byLength.emplace_back(w), true; });
  std::vector<std::string> sorted = byLength;
  std::sort(sorted.begin(), sorted.end());
  size_t raw = 0;
  for (const std::string& w : sorted) raw += w.size() + 1;

  std::optional<words_bench::FrontCodedList> blocks;
  const std::vector<unsigned char> blockBytes = words_bench::PackWords(sorted, 32);
  const double blockLoad = Median(21, [&] { blocks = words_bench::FrontCodedList::Parse(blockBytes, why); });
  std::unordered_set<std::string> set;
  const double setLoad = Median(5, [&] { set = std::unordered_set<std::string>(sorted.begin(), sorted.end()); });

  std::printf("words %d; raw text %zu bytes\n", list->Count(), raw);
  std::printf("%-30s %9s %6s %9s %12s %12s\n", "format", "bytes", "% raw", "load ms", "IsWord ns", "rack us");

  std::vector<std::string> probes;
  RandomSequence random(7);
  for (int i = 0; i < 200000; ++i) {
    std::string w = sorted[random.Below(sorted.size())];
    if (i % 2) w.back() = static_cast<char>('a' + random.Below(26));
    probes.push_back(w);
  }
  const char* racks[] = {"retains", "aeinrst", "zyxwvut", "streams", "qwertyu", "eeeettt", "puzzles"};
  long hits[3] = {};
  const auto isWord = [&](auto&& has, long& count) {
    return Median(5, [&] {
             for (const std::string& w : probes) count += has(w);
           }) /
           probes.size();
  };
  const auto rack = [&](auto&& make) {
    return Median(5, [&] {
             for (const char* r : racks) make(r);
           }) /
           std::size(racks);
  };
  const auto row = [&](const char* name, size_t bytes, double loadS, double lookS, double rackS) {
    std::printf("%-30s %9zu %6.1f %9.2f %12.0f %12.0f\n", name, bytes, 100.0 * bytes / raw, loadS * 1e3, lookS * 1e9,
                rackS * 1e6);
  };
  row("word graph (words.dat)", std::filesystem::file_size(argv[1]), load, isWord([&](const std::string& w) { return list->IsWord(w); }, hits[0]),
      rack([&](const char* r) { return list->WordsFromLetters(r); }));
  row("front-coded blocks, byte", blockBytes.size(), blockLoad,
      isWord([&](const std::string& w) { return blocks->IsWord(w); }, hits[1]),
      rack([&](const char* r) { return blocks->WordsFromLetters(r); }));
  // A rack against a hash set: every arrangement of every subset is looked up.
  const auto setRack = [&](const char* r) {
    std::string letters = r;
    std::sort(letters.begin(), letters.end());
    std::vector<std::string> out;
    for (unsigned mask = 1; mask < (1u << letters.size()); ++mask) {
      std::string pick;
      for (size_t i = 0; i < letters.size(); ++i)
        if (mask >> i & 1) pick += letters[i];
      do {
        if (set.count(pick)) out.push_back(pick);
      } while (std::next_permutation(pick.begin(), pick.end()));
    }
    return out;
  };
  row("std::unordered_set", 0, setLoad, isWord([&](const std::string& w) { return set.count(w) == 1; }, hits[2]),
      rack(setRack));
  std::printf("front-coded blocks, 5-bit letters (counted, not built): %zu bytes, %.1f%% of raw\n",
              FiveBitFrontCodedBytes(byLength), 100.0 * FiveBitFrontCodedBytes(byLength) / raw);
  if (hits[0] != hits[1] || hits[0] != hits[2]) std::printf("MISMATCH in IsWord answers\n");
  for (const char* r : racks)
    if (list->WordsFromLetters(r) != blocks->WordsFromLetters(r)) std::printf("MISMATCH in rack %s\n", r);

  const double pick = Median(5, [&] {
                        for (int i = 0; i < 20000; ++i) list->RandomWord(2 + i % 14, random);
                      }) /
                      20000;
  size_t found = 0;
  const double match = Median(5, [&] {
                         for (const char* p : {"c?t", "??ing", "?a?e?", "s??????e", "????????"})
                           found += list->WordsMatching(p).size();
                       }) /
                       5;
  std::printf("word graph: RandomWord %.1f us, WordsMatching %.1f us a pattern\n", pick * 1e6, match * 1e6);
  return 0;
}
