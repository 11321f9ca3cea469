// The score file's line scrambling: checksums, the key, round trips and
// what does not verify.
#include "scores/scramble.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game.h"
#include "util/fields.h"

namespace {

class Scrambling : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeGameTables();
    DeriveScrambleKey();
  }
};

TEST(ScoreChecksum, KnownValues) {
  struct Case {
    std::string text;
    int expected;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 1770},      // 97*3 + 98*6 + 99*9
      {"Player", 2684},
      {"\xFF", 765},      // a byte above 127 counts as its code, not negative
      {std::string(100, 'z'), (122 * 3 * 5050) % 4096},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreChecksum(c.text), c.expected) << c.text;
}

// With a key of code 0 the XOR steps change nothing, so the output shows the
// first rotation and checksum: Player rotated left by 2684 mod 6 = 2,
// followed by 002684.
TEST(Scramble, RotatesByTheChecksumAndAppendsIt) {
  const std::string zeroKey(1, '\0');
  const std::string digits = Scramble("Player", zeroKey);
  ASSERT_EQ(digits.size(), 2u * (6 + 12));
  std::string bytes;
  for (size_t i = 0; i < digits.size(); i += 2) bytes += static_cast<char>(HexToInt(digits.substr(i, 2)));
  const std::string b = "ayerPl002684";
  const int c2 = ScoreChecksum(b);
  std::string expected = b.substr(c2 % 12) + b.substr(0, c2 % 12);
  const std::string six = "000000" + std::to_string(c2);
  expected += six.substr(six.size() - 6);
  EXPECT_EQ(bytes, expected);
}

// Worked out independently of this code, from the rules alone: the whole
// week-264 key and two scrambled texts.
TEST_F(Scrambling, KnownVectors) {
  EXPECT_EQ(DefaultScrambleKey, "\"?&IBT@iQ5[<UM%W*'$8O>S)#\\!&27<L6;QXV_P&0;4NOUMf^)h=bN");
  EXPECT_EQ(Scramble("abc", GameKey), "512C027D075A323E327D0262630A6D");
  EXPECT_EQ(Scramble("Player", ""), "61796572506C3030323638347D15661C111C");
  EXPECT_EQ(Unscramble("512C027D075A323E327D0262630A6D", GameKey), "abc");
}

// With a key of code 0, the outer layer around an inner text: it verifies,
// so only the inner checksum can refuse what it holds.
TEST(Unscramble, TheInnerChecksumIsCheckedToo) {
  const std::string zeroKey(1, '\0');
  auto wrap = [](const std::string& inner) {
    const int c = ScoreChecksum(inner);
    const std::string six = "000000" + std::to_string(c);
    const std::string d = inner.substr(c % inner.size()) + inner.substr(0, c % inner.size()) + six.substr(six.size() - 6);
    static const char kHex[] = "0123456789ABCDEF";
    std::string digits;
    for (char ch : d) digits += std::string{kHex[static_cast<unsigned char>(ch) >> 4], kHex[ch & 15]};
    return digits;
  };
  EXPECT_EQ(Unscramble(wrap("ayerPl002684"), zeroKey), "Player");
  EXPECT_EQ(Unscramble(wrap("ayerPl002685"), zeroKey), "XXX");
  EXPECT_EQ(Unscramble(wrap("Player000000"), zeroKey), "XXX");
  EXPECT_EQ(Unscramble(wrap("000000"), zeroKey), "XXX") << "nothing besides the checksum";
}

TEST_F(Scrambling, DerivedKeyHasItsShape) {
  const std::string& key = DefaultScrambleKey;
  const size_t a = (GameName + " " + GameShortName).size(), b = GameTitle.size();
  ASSERT_EQ(key.size(), 2 * (a + b));
  // Worked by hand for week 264: from "o" of "Pogwin Zib" and "i" of
  // "Zibbing for Glory".
  EXPECT_EQ(key.substr(0, 2), "\"?");
  for (size_t i = 0; i < key.size(); ++i) {
    const int code = static_cast<unsigned char>(key[i]);
    if (i % 2 == 0) EXPECT_TRUE(code >= 31 && code <= 105) << i << ": " << code;
    else EXPECT_TRUE(code >= 36 && code <= 106) << i << ": " << code;
  }
}

TEST_F(Scrambling, RoundTripsAnyTextOfBytesWithAnyKey) {
  std::mt19937 random(264);
  auto bytes = [&](size_t length, int low) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>(std::uniform_int_distribution<int>(low, 255)(random));
    return text;
  };
  const std::string keys[] = {"", GameKey, "k", bytes(3, 1), bytes(97, 1)};
  for (const std::string& key : keys) {
    for (size_t length : {1, 2, 5, 6, 7, 12, 13, 40, 255, 1000}) {
      for (int n = 0; n < 20; ++n) {
        const std::string text = bytes(length, 0);
        const std::string digits = Scramble(text, key);
        ASSERT_EQ(digits.size(), 2 * (length + 12));
        ASSERT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        ASSERT_EQ(Unscramble(digits, key), text) << "key of " << key.size() << ", text of " << length;
        // A trailing odd digit is ignored.
        ASSERT_EQ(Unscramble(digits + "7", key), text);
      }
    }
  }
}

TEST_F(Scrambling, WhatDoesNotVerifyIsXXX) {
  const std::string texts[] = {"Player", "1200|Ann|0|64632686400|0|0|0|0", "|", "x"};
  for (const std::string& text : texts) {
    const std::string digits = Scramble(text, "");
    ASSERT_EQ(Unscramble(digits, ""), text);
    EXPECT_EQ(Unscramble(digits, GameKey), "XXX") << text << ": another key";
    EXPECT_EQ(Unscramble(Scramble(text, GameKey), ""), "XXX") << text << ": scrambled with another key";
    std::string lower = digits;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_NE(lower, digits) << "the case needs hex letters";
    EXPECT_EQ(Unscramble(lower, ""), "XXX") << text << ": lower-case digits";
    for (size_t at = 0; at < digits.size(); at += 5) {
      std::string edited = digits;
      edited[at] = edited[at] == '0' ? '1' : '0';
      EXPECT_EQ(Unscramble(edited, ""), "XXX") << text << ": digit " << at << " edited";
    }
    EXPECT_EQ(Unscramble(digits.substr(0, digits.size() - 2), ""), "XXX") << text << ": cut short";
  }
  // Twelve hex digits or fewer hold only the checksums.
  for (const std::string& digits : {std::string(""), std::string("00"), std::string(12, '0'), std::string(12, 'F'),
                                    Scramble("", "").substr(0, 12), Scramble("", "")})
    EXPECT_EQ(Unscramble(digits, ""), "XXX") << digits;
}

}  // namespace
