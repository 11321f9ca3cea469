// Reading text files line by line: the streamed splitter gives the lines the
// whole-file splitter gives however the bytes arrive, holds no more than one
// bounded line, and a file over its reader's limit is refused whole.
#include "platform/files/text_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/harness.h"

namespace {

// Feeds the bytes in chunks of 0 to 6 bytes chosen by the generator, so a line end or CR can fall
// on any chunk boundary; a zero-byte chunk leaves at unchanged and the loop draws again.
std::vector<std::string> Streamed(const std::string& bytes, size_t maxLine, std::mt19937& random,
                                  size_t* skipped = nullptr) {
  std::vector<std::string> lines;
  plat::LineSplitter splitter(maxLine, [&lines](const std::string& line) { lines.push_back(line); });
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = std::min(bytes.size() - at, static_cast<size_t>(random() % 7));
    splitter.Feed(bytes.data() + at, n);
    at += n;
  }
  // Finish hands over what is still held after the last byte: an input with no bytes still yields
  // one empty line, while a trailing newline adds none.
  splitter.Finish();
  if (skipped) *skipped = splitter.skipped;
  return lines;
}

TEST(LineSplitter, AnySplitOfTheBytesGivesTheSameLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // CRs are dropped wherever they stand, so "x\r\r\ny\rz" gives "x" then "yz", and a NUL byte ends
  // a line like a newline.
  const Case cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {std::string("a\0b", 3), {"a", "b"}},
      {"\r", {""}},
      {"\n", {""}},
      {"x\r\r\ny\rz", {"x", "yz"}},
  };
  // A fixed seed makes the chunk splits repeat from run to run.
  std::mt19937 random(15);
  for (const Case& c : cases) {
    EXPECT_EQ(plat::SplitLines(c.bytes), c.lines);
    for (int round = 0; round < 20; ++round) EXPECT_EQ(Streamed(c.bytes, 100, random), c.lines);
  }
}

TEST(LineSplitter, AnOverlongLineIsLeftOutAndCounted) {
  std::mt19937 random(16);
  size_t skipped = 0;
  // CRs do not count toward the length.
  const std::string bytes = "abcd\n" + std::string(5, 'x') + "\nab\r\r\rcd\n" + std::string(9, 'y');
  // With a limit of 4, five x's and nine y's are both over it and skipped, while "ab\r\r\rcd"
  // keeps four characters once its CRs are gone.
  EXPECT_EQ(Streamed(bytes, 4, random, &skipped), (std::vector<std::string>{"abcd", "abcd"}));
  EXPECT_EQ(skipped, 2u);
}

TEST(ReadLines, AFileOverItsLimitIsRefusedBeforeAnyLine) {
  const std::string folder = harness::MakeTempFolder();
  harness::WriteFile(folder + "f.txt", "one\ntwo\n");
  std::vector<std::string> lines;
  const auto take = [&lines](const std::string& line) { lines.push_back(line); };

  plat::FileResult read = plat::ReadLines(folder + "f.txt", 8, take);
  EXPECT_TRUE(read);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));

  lines.clear();
  // "one\ntwo\n" is 8 bytes, so a limit of 8 reads it and 7 refuses it before any line reaches
  // take.
  read = plat::ReadLines(folder + "f.txt", 7, take);
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.missing);
  EXPECT_EQ(read.reason, "too large to read: 8 bytes, at most 7");
  EXPECT_TRUE(lines.empty());

  read = plat::ReadLines(folder + "none.txt", 100, take);
  EXPECT_FALSE(read);
  EXPECT_TRUE(read.missing);
  EXPECT_EQ(read.reason, "cannot open it: No such file or directory");
  // The folder exists, so the failure is not reported as missing.
  read = plat::ReadLines(folder, 100, take);
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.missing) << "a folder is there, but is not a file";
}

}  // namespace
