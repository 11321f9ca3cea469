// The word list: load, IsWord against std::unordered_set of the same words,
// RandomWord, WordsMatching, WordsFromLetters. Usage: words_bench WORDS.DAT
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "words/word_service.h"

namespace {
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string why;
  auto start = std::chrono::steady_clock::now();
  std::optional<words::WordList> list = words::ReadWordList(argv[1], why);
  const double load = Seconds(start);
  if (!list) return std::fprintf(stderr, "%s\n", why.c_str()), 1;
  std::vector<std::string> all;
  list->ForEachWord([&all](std::string_view w) { return all.emplace_back(w), true; });
  std::unordered_set<std::string> set(all.begin(), all.end());
  std::printf("words %d, file %zu bytes, load %.2f ms\n", list->Count(), list->Bytes(), load * 1e3);
  std::vector<std::string> probes;
  RandomSequence random(7);
  for (int i = 0; i < 200000; ++i) {
    std::string w = all[random.Below(all.size())];
    if (i % 2) w.back() = static_cast<char>('a' + random.Below(26));
    probes.push_back(w);
  }
  int hits = 0;
  start = std::chrono::steady_clock::now();
  for (int round = 0; round < 5; ++round)
    for (const std::string& w : probes) hits += list->IsWord(w);
  const double isWord = Seconds(start) / (5.0 * probes.size());
  start = std::chrono::steady_clock::now();
  for (int round = 0; round < 5; ++round)
    for (const std::string& w : probes) hits -= set.count(w) == 1;
  const double hashed = Seconds(start) / (5.0 * probes.size());
  std::printf("IsWord %.0f ns (%.1f M/s); unordered_set %.0f ns (%.1f M/s)%s\n", isWord * 1e9, 1e-6 / isWord,
              hashed * 1e9, 1e-6 / hashed, hits == 0 ? "" : " MISMATCH");
  start = std::chrono::steady_clock::now();
  size_t letters = 0;
  for (int i = 0; i < 100000; ++i) letters += list->RandomWord(3 + i % 10, random).size();
  std::printf("RandomWord %.0f ns\n", Seconds(start) / 1e5 * 1e9 + letters * 0.0);
  start = std::chrono::steady_clock::now();
  size_t found = 0;
  for (const char* pattern : {"c?t", "??ing", "?a?e?", "s??????e", "????????"}) found += list->WordsMatching(pattern).size();
  std::printf("WordsMatching %.1f us a pattern (%zu found)\n", Seconds(start) / 5 * 1e6, found);
  const char* racks[] = {"retains", "aeinrst", "zyxwvut", "streams", "qwertyu", "eeeettt", "puzzles"};
  start = std::chrono::steady_clock::now();
  found = 0;
  for (int round = 0; round < 20; ++round)
    for (const char* rack : racks) found += list->WordsFromLetters(rack).size();
  std::printf("WordsFromLetters (7 letters) %.1f us a rack\n", Seconds(start) / (20 * 7) * 1e6);
  return 0;
}
