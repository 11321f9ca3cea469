#include "scores/scramble.h"

#include "util/game_identity.h"
#include "scores/read_integer.h"
#include "util/fields.h"

std::string DefaultScrambleKey;

namespace {
using Code = unsigned char;

// The key character for 1-based position i: the key is used from its second
// character on, wrapping to its first. An empty key (no default derived yet)
// leaves the text as it is instead of dividing by zero.
Code KeyCode(const std::string& key, size_t i) {
  return key.empty() ? 0 : static_cast<Code>(key[i % key.size()]);
}

void XorWithKey(std::string& text, const std::string& key) {
  for (size_t i = 1; i <= text.size(); ++i)
    text[i - 1] = static_cast<char>(static_cast<Code>(text[i - 1]) ^ KeyCode(key, i));
}

std::string RotateLeft(const std::string& text, size_t by) {
  if (text.empty()) return text;
  by %= text.size();
  return text.substr(by) + text.substr(0, by);
}

std::string RotateRight(const std::string& text, int64_t by) {
  if (text.empty()) return text;
  const int64_t size = static_cast<int64_t>(text.size());
  const int64_t shift = ((by % size) + size) % size;  // non-negative
  return RotateLeft(text, static_cast<size_t>((size - shift) % size));
}

std::string SixDigits(int value) {
  const std::string digits = "000000" + std::to_string(value);
  return digits.substr(digits.size() - 6);
}

// Takes the last six characters off text as a decimal number; false when
// the text is too short to hold anything besides them.
bool TakeChecksum(std::string& text, int64_t& checksum) {
  if (text.size() <= 6) return false;
  checksum = ReadInteger(text.substr(text.size() - 6));
  text.erase(text.size() - 6);
  return true;
}
}  // namespace

void DeriveScrambleKey() {
  const std::string a = GameName + " " + GameShortName;
  const std::string b = GameTitle;
  const long long w = WeekNumber;
  std::string key;
  for (size_t h = 1; h <= a.size() + b.size(); ++h) {
    const long long n = static_cast<long long>(h);
    long long ca = static_cast<Code>(a[h % a.size()]);
    ca = ((ca + w + 7 * n) % 76) + 32;
    ca = ((ca + w + 5 * n) % 75) + 31;
    key += static_cast<char>(ca);
    if (b.empty()) continue;   // a game without a title line still gets a key
    long long cb = static_cast<Code>(b[h % b.size()]);
    cb = ((cb + w + 3 * n) % 74) + 34;
    cb = ((cb + w + 11 * n) % 71) + 36;
    key += static_cast<char>(cb);
  }
  DefaultScrambleKey = key;
}

int ScoreChecksum(const std::string& text) {
  long long sum = 0;
  for (size_t i = 1; i <= text.size(); ++i)
    sum = (sum + static_cast<long long>(static_cast<Code>(text[i - 1])) * 3 * static_cast<long long>(i)) % 4096;
  return static_cast<int>(sum);
}

std::string Scramble(const std::string& text, const std::string& key) {
  const std::string& k = key.empty() ? DefaultScrambleKey : key;
  const int c1 = ScoreChecksum(text);
  std::string b = RotateLeft(text, static_cast<size_t>(c1)) + SixDigits(c1);
  XorWithKey(b, k);
  const int c2 = ScoreChecksum(b);
  std::string d = RotateLeft(b, static_cast<size_t>(c2)) + SixDigits(c2);
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(d.size() * 2);
  for (size_t i = 1; i <= d.size(); ++i) {
    const Code c = static_cast<Code>(static_cast<Code>(d[i - 1]) ^ KeyCode(k, i));
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

std::string Unscramble(const std::string& digits, const std::string& key) {
  const std::string& k = key.empty() ? DefaultScrambleKey : key;
  const size_t n = digits.size() / 2;
  std::string u(n, '\0');
  for (size_t i = 1; i <= n; ++i)
    u[i - 1] = static_cast<char>(static_cast<Code>(HexToInt(digits.substr(2 * i - 2, 2))) ^ KeyCode(k, i));
  int64_t c2 = 0;
  if (!TakeChecksum(u, c2)) return "XXX";
  std::string v = RotateRight(u, c2);
  if (ScoreChecksum(v) != c2) return "XXX";
  XorWithKey(v, k);
  int64_t c1 = 0;
  if (!TakeChecksum(v, c1)) return "XXX";
  std::string text = RotateRight(v, c1);
  if (ScoreChecksum(text) != c1) return "XXX";
  return text;
}
