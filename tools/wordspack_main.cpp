// wordspack SOURCE OUTPUT: packs a word list (one word a line, as Debian's
// /usr/share/dict lists are) into the framework's words.dat. Only words of
// a-z are kept: proper nouns, possessives and accented words are left out.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "words/word_list.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wordspack SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "wordspack: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::string> list;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool plain = !line.empty() && line.size() <= words::kMaxWordLength &&
                       std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (plain) list.push_back(line);
  }
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  if (list.empty()) {
    std::fprintf(stderr, "wordspack: no words of a-z in %s\n", argv[1]);
    return 1;
  }
  const std::vector<unsigned char> packed = words::PackWords(list);
  const std::string temporary = std::string(argv[2]) + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "wordspack: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "wordspack: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("wordspack: %zu words, %zu bytes\n", list.size(), packed.size());
  return 0;
}
