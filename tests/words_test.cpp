// The word list: packer and reader round trips, each query against a plain
// scan of the source list, damaged files refused, and the words tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "words/word_list.h"
#include "words/word_service.h"

namespace {

using words::WordList;

// The packed list that the real-list tests and the tool tests read, under the runtime folder fixed
// at build time.
const std::string WordsFile = std::string(POGWIN_RUNTIME_DIR) + "/Files/Common/words.dat";

// The packer's filter, done plainly: a-z words, sorted, once each.
std::vector<std::string> SourceList() {
  std::ifstream in(WORDS_SOURCE);
  // A std::set both sorts and drops repeats, so the result is sorted with each word once. Lines
  // holding any byte outside a-z are skipped, as are empty lines; a trailing '\r' counts as such a
  // byte.
  std::set<std::string> kept;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      kept.insert(line);
  }
  return {kept.begin(), kept.end()};
}

// Small, with lengths of several blocks and of one short block.
std::vector<std::string> FixtureList() {
  // The loops give 6 * 6 * 5 = 180 three-letter words, and nine more are added. "cat" also comes
  // out of the loops, so sort then unique leaves 188. unique only drops neighbours, which is why
  // the sort comes first.
  std::vector<std::string> list;
  for (char a : std::string("abcdez"))
    for (char b : std::string("aeiouy"))
      for (char c : std::string("nrstz")) list.push_back(std::string{a, b, c});
  for (const char* w : {"a", "i", "cat", "cattle", "catalog", "zebra", "zebras", "aardvark", "abracadabra"})
    list.push_back(w);
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

WordList Parsed(std::vector<unsigned char> bytes) {
  // If the pack is refused, the EXPECT fails the test. A one-word list "a" is then parsed in its
  // place so that a value can still be returned, and the caller's comparisons fail instead of the
  // test stopping.
  std::string why;
  std::optional<WordList> list = WordList::Parse(std::move(bytes), why);
  EXPECT_TRUE(list) << why;
  return list ? std::move(*list) : WordList::Parse(words::PackWords({"a"}), why).value();
}

std::vector<std::string> ByLength(std::vector<std::string> list) {
  // stable_sort keeps each length's words in their alphabetical input order, which is the order
  // ForEachWord is expected to give. For example, "aa", "ab", "b" becomes "b", "aa", "ab".
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  return list;
}

std::vector<std::string> Every(const WordList& list) {
  std::vector<std::string> out;
  // Returning true asks for the next word, so the walk covers the whole list.
  list.ForEachWord([&out](std::string_view w) {
    out.emplace_back(w);
    return true;
  });
  return out;
}

// Plain reference for WordsMatching: the lengths must be equal, '?' takes any byte, and every
// other byte must be equal. For example, "c?t" keeps "cat", "cot" and "cut" if the source holds
// them. The source is a-z only, so "c?T" keeps nothing.
std::vector<std::string> ScanMatching(const std::vector<std::string>& source, const std::string& pattern) {
  std::vector<std::string> out;
  for (const std::string& w : source) {
    if (w.size() != pattern.size()) continue;
    bool match = true;
    for (size_t i = 0; i < w.size(); ++i) match = match && (pattern[i] == '?' || pattern[i] == w[i]);
    if (match) out.push_back(w);
  }
  return out;
}

// Plain reference for WordsFromLetters: each letter of a word uses up one copy of it from the
// rack, so a word needing two 'e's needs two in the rack. The output is in ByLength order, the
// same order the list answers in.
std::vector<std::string> ScanRack(const std::vector<std::string>& source, const std::string& rack) {
  std::vector<std::string> out;
  for (const std::string& w : ByLength(source)) {
    std::string left = rack;
    bool made = true;
    for (char c : w) {
      const size_t at = left.find(c);
      if (at == std::string::npos) made = false;
      else left.erase(at, 1);
    }
    if (made) out.push_back(w);
  }
  return out;
}

// Every word of the source is found, and none of its near misses that the
// source does not hold.
void ExpectSameWords(const WordList& list, const std::vector<std::string>& source) {
  // The set answers whether a near miss happens to be a real word.
  const std::set<std::string> set(source.begin(), source.end());
  EXPECT_EQ(Every(list), ByLength(source));
  EXPECT_EQ(list.Count(), static_cast<int>(source.size()));
  std::map<int, int> counts;
  for (const std::string& w : source) ++counts[static_cast<int>(w.size())];
  // counts[length] yields 0 for lengths with no word, so empty lengths, length 0, and the length
  // one past kMaxWordLength are all expected to count nothing.
  for (int length = 0; length <= words::kMaxWordLength + 1; ++length) EXPECT_EQ(list.CountOfLength(length), counts[length]) << length;
  for (const std::string& w : source) {
    ASSERT_TRUE(list.IsWord(w)) << w;
    // Near misses of "cat": "catq", "at", "acat", "ca{" ('{' is the byte after 'z') and "cau" (the
    // last letter moved on one, with 'z' wrapping to 'a'). Each must be a word exactly when the
    // source holds it.
    for (const std::string& miss : {w + "q", w.substr(1), std::string(1, 'a') + w, w.substr(0, w.size() - 1) + "{",
                                    w.substr(0, w.size() - 1) + static_cast<char>('a' + (w.back() - 'a' + 1) % 26)}) {
      ASSERT_EQ(list.IsWord(miss), set.count(miss) == 1) << miss;
    }
  }
  // Inputs no a-z source word can equal: empty, capitals, an apostrophe, a two-byte UTF-8 letter,
  // the DEL byte, and a run of 70 'z's.
  for (const char* miss : {"", "A", "Cat", "cat's", "caf\xc3\xa9", "\x7f", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"})
    EXPECT_EQ(list.IsWord(miss), set.count(miss) == 1) << miss;
}

TEST(WordsTest, FixtureRoundTrip) {
  const std::vector<std::string> source = FixtureList();
  // Short pointers reaching no node, some, and every node.
  for (int shortBits : {1, 5, 9, 14, 31}) {
    SCOPED_TRACE(shortBits);
    // The same source is packed at each width, so pointer width must change nothing the reader
    // reports.
    ExpectSameWords(Parsed(words::PackWords(source, shortBits)), source);
  }
}

TEST(WordsTest, RealListRoundTrip) {
  const std::vector<std::string> source = SourceList();
  // Guards against an unreadable source file, whose empty list would make every later comparison
  // pass trivially.
  ASSERT_GT(source.size(), 100000u);
  std::string why;
  std::optional<WordList> list = words::ReadWordList(WordsFile, why);
  ASSERT_TRUE(list) << why;
  ExpectSameWords(*list, source);
  for (const char* word : {"apple", "zebra", "queue", "rhythm", "the"}) EXPECT_TRUE(list->IsWord(word)) << word;
  for (const char* word : {"Boston", "aren't", "xqzt"}) EXPECT_FALSE(list->IsWord(word)) << word;
}

TEST(WordsTest, QueriesMatchAPlainScan) {
  const std::vector<std::string> source = SourceList();
  std::string why;
  std::optional<WordList> list = words::ReadWordList(WordsFile, why);
  ASSERT_TRUE(list) << why;
  // The list includes patterns that must match nothing: the empty one, lengths with no words, a
  // capital, and a lone UTF-8 lead byte. The scan gives an empty list for these too.
  for (const std::string pattern : {"", "?", "a", "??", "c?t", "?????", "q????", "??ing", "?a?e?", "zz", "s??????e",
                                    "abracadabra", "??????????????????????????????", "c?T", "caf\xc3"}) {
    EXPECT_EQ(list->WordsMatching(pattern), ScanMatching(source, pattern)) << pattern;
  }
  for (const std::string rack : {"", "a", "tca", "retains", "aeinrst", "qqqqq", "eeeettt", "zyxwvut", "abcdefghij",
                                 "ssssssss", "streaming"}) {
    EXPECT_EQ(list->WordsFromLetters(rack), ScanRack(source, rack)) << rack;
  }
  // Capitals count as their small letters; anything else is not a letter.
  EXPECT_EQ(list->WordsFromLetters("T-C A!"), ScanRack(source, "tca"));
}

// Chi-square of draws over every word of the length: with a fixed seed the
// check is as repeatable as the rest, and a bias of a few percent fails it.
void ExpectUniform(const WordList& list, int length, uint64_t seed) {
  const int count = list.CountOfLength(length);
  ASSERT_GT(count, 1);
  // With perWord draws per word, each of the count words expects 40 hits.
  const int perWord = 40;
  std::map<std::string, int> seen;
  RandomSequence random(seed);
  for (int i = 0; i < count * perWord; ++i) {
    const std::string w = list.RandomWord(length, random);
    ASSERT_EQ(static_cast<int>(w.size()), length);
    ASSERT_TRUE(list.IsWord(w));
    ++seen[w];
  }
  EXPECT_EQ(static_cast<int>(seen.size()), count);
  double chi = 0;
  // Pearson's statistic: the sum over words of (n - 40)^2 / 40.
  for (const auto& [w, n] : seen) chi += (n - perWord) * (n - perWord) / static_cast<double>(perWord);
  // A word never drawn is absent from seen but still adds (0 - 40)^2 / 40 = 40, that is perWord.
  chi += (count - static_cast<int>(seen.size())) * perWord;
  const double df = count - 1;
  // The limit is the chi-square mean plus four standard deviations. For the fixture's 180
  // three-letter words, df = 179 and the limit is 179 + 4 * sqrt(358), about 254.7.
  EXPECT_LT(chi, df + 4 * std::sqrt(2 * df)) << "length " << length;
}

TEST(WordsTest, RandomWordIsUniformByLength) {
  const WordList fixture = Parsed(words::PackWords(FixtureList()));
  ExpectUniform(fixture, 3, 1);
  std::string why;
  std::optional<WordList> list = words::ReadWordList(WordsFile, why);
  ASSERT_TRUE(list) << why;
  // Each length gets its own seed, so the runs do not share a draw sequence.
  for (int length : {2, 3, 4, 15}) ExpectUniform(*list, length, 1000 + length);
  RandomSequence random(5);
  // Lengths that hold no words give an empty string.
  EXPECT_EQ(list->RandomWord(0, random), "");
  EXPECT_EQ(list->RandomWord(60, random), "");
  RandomSequence a(42), b(42);
  // Two sequences with the same seed draw the same word, so the words drawn depend only on the
  // seed.
  EXPECT_EQ(list->RandomWord(6, a), list->RandomWord(6, b));
}

void Reseal(std::vector<unsigned char>& bytes) {
  // The checksum covers everything but the last four bytes and is stored there low byte first.
  // Resealing an edited file lets it get past the checksum, so only the structural checks can
  // refuse it.
  const uint32_t sum = words::WordsChecksum(bytes.data(), bytes.size() - 4);
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<unsigned char>(sum >> (8 * i));
}

// A graph written edge by edge, as the format describes it, to make files
// the packer never would.
struct HandEdge {
  // 0 is 'a', 1 is 'b', and so on; the tests use 26 as a letter past 'z'.
  int letter;
  // last marks a node's final edge; final marks a word ending at this edge.
  bool last, final;
  int kind;  // 0 no child, 1 the next node, 2 short pointer, 3 long pointer
  uint32_t pointer = 0;
};

// Each edge is a 9-bit header holding the letter in bits 0-4, last in bit 5, final in bit 6 and
// kind in bits 7-8. A short or long pointer follows if the kind needs one. Bits fill each byte
// from its lowest bit. The file is the 8-byte tag, then shortBits, longBits, root and the graph's
// bit count as little-endian 32-bit values (bytes 8-23), then the graph bytes, then a 4-byte
// checksum.
std::vector<unsigned char> HandFile(const std::vector<HandEdge>& edges, uint32_t root = 0, uint32_t shortBits = 8,
                                    uint32_t longBits = 16) {
  std::vector<unsigned char> graph;
  uint32_t bits = 0;
  const auto put = [&](uint64_t value, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i, ++bits) {
      // A fresh zero byte starts at every multiple of 8 bits, so the bits after the graph's end
      // stay clear.
      if (bits % 8 == 0) graph.push_back(0);
      if (value >> i & 1) graph.back() |= static_cast<unsigned char>(1 << (bits % 8));
    }
  };
  for (const HandEdge& e : edges) {
    put(static_cast<uint64_t>(e.letter) | uint64_t{e.last} << 5 | uint64_t{e.final} << 6 | uint64_t(e.kind) << 7, 9);
    if (e.kind == 2) put(e.pointer, shortBits);
    if (e.kind == 3) put(e.pointer, longBits);
  }
  std::vector<unsigned char> out = {'T', 'S', 'W', 'O', 'R', 'D', 'S', '2'};
  for (uint32_t v : {shortBits, longBits, root, bits})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  out.insert(out.end(), graph.begin(), graph.end());
  // Room for the checksum that Reseal writes.
  out.resize(out.size() + 4);
  Reseal(out);
  return out;
}

// n nodes in a chain, each edge's child the node after it: one word of n
// letters, or with two letters a node 2^n words.
std::vector<HandEdge> Chain(int n, bool twoLetters) {
  // Without twoLetters each node is a single 9-bit 'b' edge leading to the next node. With
  // twoLetters each node is 9 + 16 + 9 = 34 bits, so (i + 1) * 34 is where the next node starts,
  // and both edges lead there. Ten nodes then give 2^10 = 1024 words of 10 letters. The last
  // node's edges end words and have no child.
  std::vector<HandEdge> edges;
  for (int i = 0; i < n; ++i) {
    const bool end = i + 1 == n;
    // Two letters: 'a' by a long pointer (9 + 16 bits), then 'b' (9 bits).
    if (twoLetters) edges.push_back({0, false, end, end ? 0 : 3, static_cast<uint32_t>((i + 1) * 34)});
    edges.push_back({1, true, end, end ? 0 : 1});
  }
  return edges;
}

TEST(WordsTest, HandWrittenGraphsAreReadAsDescribed) {
  // "b" and "ab": the root's 'a' leads to the node written next, which holds
  // 'b' ending a word; the root's 'b' ends one itself.
  const WordList two = Parsed(HandFile({{0, false, false, 1}, {1, true, true, 0}, {1, true, true, 0}}));
  EXPECT_EQ(Every(two), (std::vector<std::string>{"b", "ab"}));
  // A pointer may reach any edge: the node it starts ends at the next edge
  // marked last ("ab" and "b" through the root's own 'b').
  const WordList tail = Parsed(HandFile({{0, false, false, 2, 17}, {1, true, true, 0}}));
  EXPECT_EQ(Every(tail), (std::vector<std::string>{"b", "ab"}));
  // The same with the root written second and pointed at by offset.
  const WordList pointed = Parsed(HandFile({{1, true, true, 0}, {0, false, false, 2, 0}, {1, true, true, 0}}, 9));
  EXPECT_EQ(Every(pointed), (std::vector<std::string>{"b", "ab"}));
  // Exactly kMaxWordLength letters is accepted; one more is refused among the damaged cases.
  EXPECT_EQ(Every(Parsed(HandFile(Chain(words::kMaxWordLength, false)))),
            (std::vector<std::string>{std::string(words::kMaxWordLength, 'b')}));
  const WordList doubling = Parsed(HandFile(Chain(10, true)));
  EXPECT_EQ(doubling.Count(), 1024);
  EXPECT_EQ(doubling.CountOfLength(10), 1024);
  ExpectUniform(doubling, 10, 3);
}

void ExpectRefused(std::vector<unsigned char> bytes, const std::string& what) {
  std::string why;
  EXPECT_FALSE(WordList::Parse(std::move(bytes), why)) << what;
  // A refusal must also say why.
  EXPECT_FALSE(why.empty()) << what;
}

TEST(WordsTest, DamagedFilesAreRefused) {
  const std::vector<unsigned char> good = words::PackWords(FixtureList());
  // Every shorter cut, down to zero bytes, must be refused.
  for (size_t size = 0; size < good.size(); ++size)
    ExpectRefused({good.begin(), good.begin() + static_cast<long>(size)}, "cut to " + std::to_string(size));
  for (size_t at = 0; at < good.size(); ++at) {
    // The lowest bit, bit 5, and all eight bits are flipped in turn at each byte; every one of
    // these must be caught.
    for (unsigned char flip : {0x01, 0x20, 0xff}) {
      std::vector<unsigned char> bad = good;
      bad[at] ^= flip;
      ExpectRefused(bad, "byte " + std::to_string(at) + " flipped");
    }
  }
  std::vector<unsigned char> longer = good;
  longer.push_back(0);
  ExpectRefused(longer, "a byte added");

  // Damage the checksum cannot see (a file written wrongly), each sealed
  // with a right checksum: the structure is checked on its own.
  const HandEdge leafB = {1, true, true, 0};
  // Each file is sealed with a right checksum, so only the structural checks can refuse it. For
  // example, Chain(24, true) describes 2^24 words.
  struct Case {
    const char* what;
    std::vector<unsigned char> file;
  } cases[] = {
      {"a letter past z", HandFile({{26, true, true, 0}})},
      {"letters out of order", HandFile({{2, false, true, 0}, leafB})},
      {"a letter twice in a node", HandFile({{1, false, true, 0}, leafB})},
      {"an edge ending nowhere and no word", HandFile({{1, true, false, 0}})},
      {"a pointer into the graph's last bits", HandFile({{0, false, false, 2, 15}, leafB})},
      {"a pointer into an edge's middle", HandFile({{0, false, false, 2, 3}, leafB})},
      {"a pointer past the end", HandFile({{0, true, false, 3, 900}, leafB})},
      {"the next node when there is none", HandFile({{0, false, false, 1}, leafB})},
      {"a loop", HandFile({{0, false, false, 2, 0}, leafB})},
      {"a loop through two nodes", HandFile({{0, true, false, 1}, {1, true, false, 2, 0}})},
      {"a word longer than the limit", HandFile(Chain(words::kMaxWordLength + 1, false))},
      {"too many words", HandFile(Chain(24, true))},
      {"the root in an edge's last bits", HandFile({leafB}, 3)},
      {"the root past the end", HandFile({leafB}, 64)},
      {"short pointers of no bits", HandFile({leafB}, 0, 0)},
      {"long pointers of 32 bits", HandFile({leafB}, 0, 8, 32)},
      {"no edge at all", HandFile({})},
  };
  for (const Case& c : cases) ExpectRefused(c.file, c.what);
  // A graph size short of the bytes, and bits set after the graph.
  std::vector<unsigned char> size = HandFile({leafB});
  // Byte 20 is the low byte of the graph's bit count. The single edge is 9 bits over two graph
  // bytes, so a count of 8 fits in one byte and leaves a spare byte.
  size[20] = 8;
  Reseal(size);
  ExpectRefused(size, "a graph size short of its bytes");
  std::vector<unsigned char> tail = HandFile({leafB});
  // size - 5 is the last graph byte, just before the checksum. Its bit 7 is graph bit 15, past the
  // 9 bits that are used.
  tail[tail.size() - 5] |= 0x80;
  Reseal(tail);
  ExpectRefused(tail, "bits after the graph");
}

TEST(WordsTest, ServiceRefusesMissingAndDamagedFiles) {
  std::string reason;
  // A missing file gives a reason and no list.
  EXPECT_FALSE(words::LoadWords("no-such-folder/words.dat", reason));
  EXPECT_EQ(reason, "it is missing");
  EXPECT_EQ(words::Words(), nullptr);
  ASSERT_TRUE(words::LoadWords(WordsFile, reason)) << reason;
  ASSERT_NE(words::Words(), nullptr);
  EXPECT_TRUE(words::Words()->IsWord("word"));
  // The file is far too short to hold a word list. Loading it after a good load shows that a
  // failure clears the list already held.
  const std::string damaged = testing::TempDir() + "damaged-words.dat";
  {
    std::ofstream out(damaged, std::ios::binary);
    out << "TSWORDS1 but not much else";
  }
  EXPECT_FALSE(words::LoadWords(damaged, reason));
  EXPECT_EQ(words::Words(), nullptr) << "a refused file leaves no list";
  // Leaves no list behind for later tests in the same process.
  words::UnloadWords();
}

std::string RunTool(const std::string& arguments, int* status = nullptr) {
  // stderr is thrown away so only stdout is compared; the shell runs the command.
  const std::string command = std::string(POGWIN_RUNTIME_DIR) + "/words " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int code = pclose(pipe);
  // The tool's own exit code, taken out of the status that pclose returns.
  if (status) *status = WEXITSTATUS(code);
  return out;
}

std::string Lines(const std::vector<std::string>& list) {
  std::string out;
  // Every word, the last one included, ends with a newline, as the tool prints it.
  for (const std::string& w : list) out += w + "\n";
  return out;
}

TEST(WordsTest, ToolCommands) {
  const std::vector<std::string> source = SourceList();
  // Single quotes keep the path one shell argument even if it holds spaces.
  const std::string file = "'" + WordsFile + "' ";
  EXPECT_EQ(RunTool(file + "all"), Lines(source));
  EXPECT_EQ(RunTool(file + "is apple Boston xqzt queue"), "yes\nno\nno\nyes\n");
  EXPECT_EQ(RunTool(file + "match 'c?t'"), Lines(ScanMatching(source, "c?t")));
  EXPECT_EQ(RunTool(file + "rack retains"), Lines(ScanRack(source, "retains")));
  // Length 7 with seed 99 gives seven letters plus a newline, 8 bytes. The same arguments must
  // give the same word again.
  const std::string word = RunTool(file + "random 7 99");
  EXPECT_EQ(word, RunTool(file + "random 7 99"));
  ASSERT_EQ(word.size(), 8u);
  EXPECT_EQ(RunTool(file + "is " + word), "yes\n");
  int status = 0;
  // An unreadable word file makes the tool exit with 1.
  RunTool("/no/such/words.dat all", &status);
  EXPECT_EQ(status, 1);
  // Missing arguments, a non-number, a negative or very large length, and an unknown command must
  // each end with a nonzero status.
  for (const char* wrong : {"", "is", "random 7", "random x 1", "random -1 1", "random 99 1", "frobnicate"}) {
    RunTool(file + wrong, &status);
    EXPECT_NE(status, 0) << wrong;
  }
}

}  // namespace
