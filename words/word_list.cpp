#include "words/word_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace words {

namespace {
constexpr char kMagic[8] = {'T', 'S', 'W', 'O', 'R', 'D', 'S', '2'};
constexpr size_t kHeadBytes = 24;
constexpr int kEdgeHeadBits = 9;
constexpr uint32_t kDone = 0xffffffffu;
// How an edge's child is found (two bits of its head).
enum Kind : int { kNoChild = 0, kFollows = 1, kShort = 2, kLong = 3 };
// The nodes most pointed at are written first, where short pointers reach.
constexpr size_t kHotNodes = 1000;
// A random pick counts forward at most this many words or graph steps from
// the nearest checkpoint.
constexpr uint32_t kCheckpointWords = 128;
constexpr uint64_t kCheckpointSteps = 4096;

static_assert(std::endian::native == std::endian::little, "the graph's bits are read as little-endian words");

uint32_t ReadU32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
void PutU32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The packer's word graph: nodes of edges, equal nodes stored once.
struct PackEdge {
  int letter = 0;
  bool final = false;
  int child = -1;  // none
};
using PackNode = std::vector<PackEdge>;

class GraphBuilder {
 public:
  int Canonical(const PackNode& node) {
    if (node.empty()) return -1;
    std::string key;
    for (const PackEdge& e : node) {
      key.push_back(static_cast<char>(e.letter | (e.final ? 32 : 0)));
      key.append(reinterpret_cast<const char*>(&e.child), sizeof e.child);
    }
    auto [it, added] = ids_.try_emplace(key, static_cast<int>(nodes.size()));
    if (added) nodes.push_back(node);
    return it->second;
  }
  std::vector<PackNode> nodes;

 private:
  std::unordered_map<std::string, int> ids_;
};

class BitWriter {
 public:
  void Put(uint64_t value, int bits) {
    for (int i = 0; i < bits; ++i, ++size_) {
      if (size_ % 8 == 0) bytes_.push_back(0);
      if (value >> i & 1) bytes_.back() |= static_cast<unsigned char>(1 << (size_ % 8));
    }
  }
  uint32_t Size() const { return static_cast<uint32_t>(size_); }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
  uint64_t size_ = 0;
};
}  // namespace

uint32_t WordsChecksum(const unsigned char* bytes, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

std::vector<unsigned char> PackWords(const std::vector<std::string>& sortedWords, int shortBits) {
  // The sorted words make the graph in one pass: the path of the word before
  // is kept open, and its nodes below the prefix the next word shares are
  // closed (stored once) as the walk leaves them.
  GraphBuilder graph;
  std::vector<PackNode> path(1);
  const auto closeBelow = [&](size_t depth) {
    while (path.size() > depth + 1) {
      const int id = graph.Canonical(path.back());
      path.pop_back();
      path.back().back().child = id;
    }
  };
  std::string before;
  for (const std::string& w : sortedWords) {
    size_t shared = 0;
    while (shared < before.size() && shared < w.size() && before[shared] == w[shared]) ++shared;
    closeBelow(shared);
    for (size_t i = shared; i < w.size(); ++i) {
      path.back().push_back({w[i] - 'a', false, -1});
      path.emplace_back();
    }
    path[w.size() - 1].back().final = true;
    before = w;
  }
  closeBelow(0);
  const int root = graph.Canonical(path[0]);
  const std::vector<PackNode>& nodes = graph.nodes;

  // Order: the most shared nodes first, then the rest from the root, each
  // node before its children so one child can follow its parent unpointed;
  // the last edge's child when it can, as it is found without stepping over
  // the node's other edges.
  std::vector<int> pointedAt(nodes.size());
  for (const PackNode& n : nodes)
    for (const PackEdge& e : n)
      if (e.child >= 0) ++pointedAt[e.child];
  std::vector<int> hot;
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
    if (pointedAt[i] >= 2) hot.push_back(i);
  std::stable_sort(hot.begin(), hot.end(), [&](int a, int b) { return pointedAt[a] > pointedAt[b]; });
  if (hot.size() > kHotNodes) hot.resize(kHotNodes);
  std::vector<int> order;
  std::vector<bool> placed(nodes.size());
  const std::function<void(int)> place = [&](int n) {
    if (n < 0 || placed[n]) return;
    placed[n] = true;
    order.push_back(n);
    place(nodes[n].back().child);
    for (const PackEdge& e : nodes[n]) place(e.child);
  };
  for (int n : hot) place(n);
  place(root);

  // Offsets: a pointer is short when its target lies in the first
  // 2^shortBits bits; shrinking pointers only moves nodes earlier, so
  // settling from all-long converges.
  std::vector<uint32_t> at(nodes.size(), kDone);
  const auto follows = [&](size_t index, const PackEdge& e) {
    return index + 1 < order.size() && order[index + 1] == e.child;
  };
  const auto settle = [&](int longBits) {
    for (bool moved = true; moved;) {
      moved = false;
      uint64_t bits = 0;
      for (size_t i = 0; i < order.size(); ++i) {
        const uint32_t start = static_cast<uint32_t>(bits);
        moved = moved || at[order[i]] != start;
        at[order[i]] = start;
        for (const PackEdge& e : nodes[order[i]]) {
          bits += kEdgeHeadBits;
          if (e.child >= 0 && !follows(i, e))
            bits += at[e.child] < (uint64_t{1} << shortBits) ? shortBits : longBits;
        }
      }
    }
  };
  settle(31);
  const auto total = [&] {
    uint64_t bits = 0;
    for (size_t i = 0; i < order.size(); ++i)
      for (const PackEdge& e : nodes[order[i]]) {
        bits += kEdgeHeadBits;
        if (e.child >= 0 && !follows(i, e)) bits += at[e.child] < (uint64_t{1} << shortBits) ? shortBits : 31;
      }
    return bits;
  };
  const int longBits = std::max(1, static_cast<int>(std::bit_width(total())));
  settle(longBits);

  BitWriter writer;
  for (size_t i = 0; i < order.size(); ++i) {
    const PackNode& node = nodes[order[i]];
    for (size_t k = 0; k < node.size(); ++k) {
      const PackEdge& e = node[k];
      const bool isShort = e.child >= 0 && at[e.child] < (uint64_t{1} << shortBits);
      const int kind = e.child < 0 ? kNoChild : follows(i, e) ? kFollows : isShort ? kShort : kLong;
      writer.Put(static_cast<uint64_t>(e.letter) | uint64_t{k + 1 == node.size()} << 5 | uint64_t{e.final} << 6 |
                     static_cast<uint64_t>(kind) << 7,
                 kEdgeHeadBits);
      if (kind == kShort) writer.Put(at[e.child], shortBits);
      if (kind == kLong) writer.Put(at[e.child], longBits);
    }
  }
  std::vector<unsigned char> out(kMagic, kMagic + 8);
  PutU32(out, static_cast<uint32_t>(shortBits));
  PutU32(out, static_cast<uint32_t>(longBits));
  PutU32(out, at[root]);
  PutU32(out, writer.Size());
  out.insert(out.end(), writer.Bytes().begin(), writer.Bytes().end());
  PutU32(out, WordsChecksum(out.data(), out.size()));
  return out;
}

WordList::Edge WordList::Decode(uint32_t at) const {
  uint64_t v;
  std::memcpy(&v, bits_.data() + (at >> 3), 8);
  v >>= at & 7;
  Edge e;
  e.letter = static_cast<int>(v & 31);
  e.last = v >> 5 & 1;
  e.final = v >> 6 & 1;
  const int kind = static_cast<int>(v >> 7 & 3);
  e.next = at + kEdgeHeadBits;
  e.hasChild = kind != kNoChild;
  e.follows = kind == kFollows;
  if (kind == kShort || kind == kLong) {
    const int width = kind == kShort ? shortBits_ : longBits_;
    e.child = static_cast<uint32_t>(v >> kEdgeHeadBits & ((uint64_t{1} << width) - 1));
    e.next += width;
  }
  return e;
}

uint32_t WordList::NodeEnd(uint32_t at) const {
  while (at < graphBits_) {
    const Edge e = Decode(at);
    if (e.last) return e.next;
    at = e.next;
  }
  return kDone;  // only in a graph being checked
}

const char* WordList::EdgeFault(uint32_t at, int before) const {
  if (at >= graphBits_ || graphBits_ - at < kEdgeHeadBits) return "an edge runs past the end";
  const Edge e = Decode(at);
  if (e.next > graphBits_) return "an edge runs past the end";
  if (e.letter >= 26) return "an edge that is not a letter";
  if (e.letter <= before) return "a node's letters out of order";
  if (!e.hasChild && !e.final) return "an edge that ends nowhere and no word";
  return nullptr;
}

uint32_t WordList::ChildOf(const Edge& edge) const {
  if (!edge.follows) return edge.child;
  return edge.last ? edge.next : NodeEnd(edge.next);
}

std::optional<WordList> WordList::Parse(std::vector<unsigned char> bytes, std::string& why) {
  const size_t size = bytes.size();
  const unsigned char* b = bytes.data();
  if (size < kHeadBytes + 4 || std::memcmp(b, kMagic, 8) != 0) {
    why = "not a word list (no TSWORDS2 header)";
    return std::nullopt;
  }
  if (ReadU32(b + size - 4) != WordsChecksum(b, size - 4)) {
    why = "damaged (its checksum does not match)";
    return std::nullopt;
  }
  const auto refuse = [&why](const std::string& what) {
    why = "damaged (" + what + ")";
    return std::nullopt;
  };
  WordList list;
  const uint32_t shortBits = ReadU32(b + 8), longBits = ReadU32(b + 12);
  const uint32_t root = ReadU32(b + 16), graphBits = ReadU32(b + 20);
  if (shortBits < 1 || shortBits > 31 || longBits < 1 || longBits > 31) return refuse("pointer sizes");
  const uint64_t graphBytes = (uint64_t{graphBits} + 7) / 8;
  if (graphBits < kEdgeHeadBits || size - kHeadBytes - 4 != graphBytes) return refuse("graph size");
  if (graphBits % 8 != 0 && b[kHeadBytes + graphBytes - 1] >> (graphBits % 8) != 0) return refuse("bits after the graph");
  list.shortBits_ = static_cast<int>(shortBits);
  list.longBits_ = static_cast<int>(longBits);
  list.pointerBits_[kShort] = shortBits;
  list.pointerBits_[kLong] = longBits;
  list.pointerMask_[kShort] = static_cast<uint32_t>((uint64_t{1} << shortBits) - 1);
  list.pointerMask_[kLong] = static_cast<uint32_t>((uint64_t{1} << longBits) - 1);
  list.root_ = root;
  bytes.erase(bytes.begin(), bytes.begin() + kHeadBytes);
  bytes.resize(graphBytes + 8, 0);
  list.bits_ = std::move(bytes);

  list.graphBits_ = graphBits;
  // The stream, edge by edge, is whole nodes of good edges: a letter, letters
  // rising within a node, an edge that leads nowhere ending a word, each
  // edge and each pointer inside the graph.
  for (uint32_t at = 0; at < graphBits;) {
    for (int before = -1;;) {
      if (const char* fault = list.EdgeFault(at, before)) return refuse(fault);
      const Edge e = list.Decode(at);
      if (e.hasChild && !e.follows && e.child >= graphBits) return refuse("an edge into no node");
      before = e.letter;
      at = e.next;
      if (e.last) break;
    }
  }
  if (root >= graphBits) return refuse("the first node past the end");
  // Words by length, found by walking every path, which checks again each
  // edge a path reaches (a pointer may reach any edge, which starts a node
  // that ends at the next edge marked last): no path may be longer than the
  // longest word allowed (which also leaves no loop), nor the walk longer
  // than the tree's limit.
  if (const char* fault = list.Survey()) return refuse(fault);
  list.BuildJumps();
  return list;
}

template <typename Stepper>
void WordList::Run(Walk& walk, int maxDepth, Stepper&& step) const {
  for (;;) {
    const int d = walk.depth;
    if (walk.at[d] == kDone) {
      if (d == 0) return;
      --walk.depth;
      continue;
    }
    const Edge e = Decode(walk.at[d]);
    walk.at[d] = e.last ? kDone : e.next;
    walk.word[d] = static_cast<char>('a' + e.letter);
    const Step s = step(static_cast<const char*>(walk.word), d + 1, e.final, e.hasChild);
    if (s == Step::kStop) return;
    if (s == Step::kDescend && e.hasChild && d + 1 < maxDepth) {
      walk.at[d + 1] = ChildOf(e);
      walk.depth = d + 1;
    }
  }
}

void WordList::Seek(Walk& walk, std::string_view word) const {
  uint32_t at = root_;
  for (size_t d = 0; d < word.size(); ++d) {
    Edge e = Decode(at);
    while (e.letter != word[d] - 'a') e = Decode(e.next);
    walk.at[d] = e.last ? kDone : e.next;
    walk.word[d] = word[d];
    if (d + 1 < word.size()) at = ChildOf(e);
  }
  walk.depth = static_cast<int>(word.size()) - 1;
}

const char* WordList::Survey() {
  checkpoints_.assign(kMaxWordLength + 1, {});
  uint32_t seen[kMaxWordLength + 1] = {};
  uint64_t lastStep[kMaxWordLength + 1] = {};
  int before[kMaxWordLength] = {};  // the letter taken last at each depth
  uint64_t steps = 0;
  // Run's walk, with each edge checked before it is used.
  Walk walk;
  walk.at[0] = root_;
  before[0] = -1;
  for (;;) {
    const int d = walk.depth;
    if (walk.at[d] == kDone) {
      if (d == 0) break;
      --walk.depth;
      continue;
    }
    if (const char* fault = EdgeFault(walk.at[d], before[d])) return fault;
    const Edge e = Decode(walk.at[d]);
    before[d] = e.letter;
    walk.at[d] = e.last ? kDone : e.next;
    walk.word[d] = static_cast<char>('a' + e.letter);
    const int length = d + 1;
    if (++steps > kMaxTreeLetters) return "more letters in its tree than a list may hold";
    if (e.final) {
      const uint32_t index = seen[length]++;
      if (index % kCheckpointWords == 0 || steps - lastStep[length] >= kCheckpointSteps) {
        checkpoints_[length].push_back({index, static_cast<uint32_t>(checkpointText_.size())});
        checkpointText_.append(walk.word, length);
        lastStep[length] = steps;
      }
    }
    if (!e.hasChild) continue;
    if (length == kMaxWordLength) return "a word longer than the longest allowed, or a loop";
    const uint32_t child = ChildOf(e);
    if (child == kDone || child >= graphBits_) return "an edge into no node";
    walk.at[length] = child;
    before[length] = -1;
    walk.depth = length;
  }
  uint64_t total = 0;
  for (int length = 1; length <= kMaxWordLength; ++length) {
    counts_[length] = static_cast<int>(seen[length]);
    total += seen[length];
    if (seen[length] > 0) maxLength_ = length;
  }
  if (total > kMaxWords) return "more words than a list may hold";
  total_ = static_cast<int>(total);
  checkpoints_.resize(maxLength_ + 1);
  for (auto& c : checkpoints_) c.shrink_to_fit();
  checkpointText_.shrink_to_fit();
  return nullptr;
}

size_t WordList::Bytes() const {
  size_t bytes = bits_.size() + checkpointText_.size() + sizeof first_ + sizeof second_;
  for (const auto& c : checkpoints_) bytes += c.size() * sizeof(Checkpoint);
  return bytes;
}

int WordList::CountOfLength(int length) const {
  if (length < 1 || length > maxLength_) return 0;
  return counts_[length];
}

void WordList::BuildJumps() {
  const auto fill = [this](uint32_t at, Jump* table) {
    for (;;) {
      const Edge e = Decode(at);
      table[e.letter] = {e.hasChild ? ChildOf(e) : 0, true, e.final, e.hasChild};
      if (e.last) return;
      at = e.next;
    }
  };
  fill(root_, first_);
  for (int c = 0; c < 26; ++c)
    if (first_[c].more) fill(first_[c].child, second_ + 26 * c);
}

bool WordList::IsWord(std::string_view word) const {
  const size_t length = word.size();
  if (length < 1 || length > static_cast<size_t>(maxLength_)) return false;
  // The first two letters by the tables, the rest down the graph.
  const unsigned first = static_cast<unsigned char>(word[0]) - unsigned{'a'};
  if (first >= 26 || !first_[first].exists) return false;
  if (length == 1) return first_[first].word;
  const unsigned second = static_cast<unsigned char>(word[1]) - unsigned{'a'};
  if (second >= 26) return false;
  const Jump& jump = second_[26 * first + second];
  if (!jump.exists) return false;
  if (length == 2) return jump.word;
  if (!jump.more) return false;
  // The rest down the graph, reading only edge heads and pointers: the
  // letter's edge is found by stepping over the heads before it, and a child
  // written after its parent's edges by stepping over the heads after it.
  const unsigned char* bits = bits_.data();
  const auto head = [bits](uint32_t at) {
    uint64_t v;
    std::memcpy(&v, bits + (at >> 3), 8);
    return v >> (at & 7);
  };
  // An edge's size by its kind, a byte each, shifted out of a register.
  const uint64_t sizes = uint64_t{kEdgeHeadBits} | uint64_t{kEdgeHeadBits} << 8 |
                         uint64_t(kEdgeHeadBits + pointerBits_[kShort]) << 16 |
                         uint64_t(kEdgeHeadBits + pointerBits_[kLong]) << 24;
  const auto edgeSize = [sizes](uint64_t h) { return static_cast<uint32_t>(sizes >> (8 * (h >> 7 & 3)) & 0xff); };
  uint32_t at = jump.child;
  for (size_t i = 2;; ++i) {
    const unsigned letter = static_cast<unsigned char>(word[i]) - unsigned{'a'};
    if (letter >= 26) return false;
    uint64_t h = head(at);
    for (;;) {
      const unsigned found = h & 31;
      if (found == letter) break;
      if (found > letter || (h >> 5 & 1)) return false;
      at += edgeSize(h);
      h = head(at);
    }
    if (i + 1 == length) return h >> 6 & 1;
    const unsigned kind = h >> 7 & 3;
    if (kind == kNoChild) return false;
    if (kind != kFollows) {
      at = static_cast<uint32_t>(h >> kEdgeHeadBits) & pointerMask_[kind];
      continue;
    }
    at += kEdgeHeadBits;
    for (bool last = h >> 5 & 1; !last; at += edgeSize(h)) {
      h = head(at);
      last = h >> 5 & 1;
    }
  }
}

std::string WordList::RandomWord(int length, RandomSequence& random) const {
  const int count = CountOfLength(length);
  if (count == 0) return {};
  const uint32_t k = static_cast<uint32_t>(random.Below(static_cast<uint64_t>(count)));
  const auto& marks = checkpoints_[length];
  const auto mark = std::prev(std::upper_bound(marks.begin(), marks.end(), k,
                                               [](uint32_t v, const Checkpoint& c) { return v < c.index; }));
  std::string out(checkpointText_.data() + mark->text, length);
  uint32_t index = mark->index;
  if (index == k) return out;
  Walk walk;
  Seek(walk, out);
  Run(walk, length, [&](const char* word, int n, bool final, bool) {
    if (n < length) return Step::kDescend;
    if (final && ++index == k) {
      out.assign(word, length);
      return Step::kStop;
    }
    return Step::kSkip;
  });
  return out;
}

std::vector<std::string> WordList::WordsMatching(std::string_view pattern) const {
  std::vector<std::string> out;
  const int length = static_cast<int>(pattern.size());
  if (CountOfLength(length) == 0) return out;
  Walk walk;
  walk.at[0] = root_;
  Run(walk, length, [&](const char* word, int n, bool final, bool) {
    const char want = pattern[n - 1];
    if (want != '?' && want != word[n - 1]) return Step::kSkip;
    if (n < length) return Step::kDescend;
    if (final) out.emplace_back(word, length);
    return Step::kSkip;
  });
  return out;
}

std::vector<std::string> WordList::WordsFromLetters(std::string_view rack) const {
  std::array<int, 26> have{};
  int letters = 0;
  for (char c : rack) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') {
      ++have[c - 'a'];
      ++letters;
    }
  }
  std::vector<std::string> out;
  const int deepest = std::min(letters, maxLength_);
  if (deepest == 0) return out;
  // used counts the letters of path, the edges taken above the one offered
  // (kept apart from the walk's word, whose letter at n - 1 is the new one).
  std::array<int, 26> used{};
  int path[kMaxWordLength];
  int pathLength = 0;
  Walk walk;
  walk.at[0] = root_;
  Run(walk, deepest, [&](const char* word, int n, bool final, bool) {
    for (; pathLength > n - 1; --pathLength) --used[path[pathLength - 1]];
    const int c = word[n - 1] - 'a';
    if (used[c] >= have[c]) return Step::kSkip;
    if (final) out.emplace_back(word, n);
    ++used[c];
    path[pathLength++] = c;
    return Step::kDescend;
  });
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  return out;
}

void WordList::ForEachWord(const std::function<bool(std::string_view)>& visit) const {
  for (int length = 1; length <= maxLength_; ++length) {
    if (counts_[length] == 0) continue;
    bool go = true;
    Walk walk;
    walk.at[0] = root_;
    Run(walk, length, [&](const char* word, int n, bool final, bool) {
      if (n < length) return Step::kDescend;
      if (final && !(go = visit(std::string_view(word, length)))) return Step::kStop;
      return Step::kSkip;
    });
    if (!go) return;
  }
}

}  // namespace words
