// The round's rules stepped headless over the shipped word list: letters
// arrive and fall off a full rack, words spelled from the rack score by
// length (and only words of the list, once each), and a recorded round
// re-simulated from its seed gives the same score however it is sliced.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game.h"
#include "round_rules.h"
#include "stored_runs.h"
#include "words/word_service.h"

namespace {
class RoundRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string reason;
    ASSERT_TRUE(words::LoadWords(std::string(POGWIN_RUNTIME_DIR) + "/Files/Common/words.dat", reason)) << reason;
  }
  static void TearDownTestSuite() { words::UnloadWords(); }
};

std::string RackLetters() {
  std::string letters;
  for (const RackLetter& l : Rack) letters += l.letter;
  return letters;
}

// Types the word a letter a frame and sends it; the events of the send.
std::vector<RoundEvent> Spell(const std::string& word) {
  for (char c : word) StepRound(1u << (c - 'a'));
  return StepRound(kSendBit);
}

EventKind KindOf(const std::vector<RoundEvent>& events) {
  for (const RoundEvent& e : events)
    if (e.kind == EventKind::Word || e.kind == EventKind::NotAWord || e.kind == EventKind::Again ||
        e.kind == EventKind::TooShort)
      return e.kind;
  return EventKind::End;
}
}  // namespace

TEST(RoundPoints, EachLetterOfALongerWordScoresMore) {
  EXPECT_EQ(WordPoints(3), 90);
  EXPECT_EQ(WordPoints(7), 490);
  for (int n = 4; n <= 10; ++n) EXPECT_GT(WordPoints(n) / n, WordPoints(n - 1) / (n - 1)) << n;
}

TEST_F(RoundRules, LettersArriveAndAFullRackLetsItsOldestGo) {
  StartRound(7);
  StepRound(0);
  EXPECT_EQ(static_cast<int>(Rack.size()), kStartLetters);
  int arrivals = 0, lost = 0;
  std::string firstLost, oldest;
  for (int f = 1; f < kRoundFrames && RoundState == RoundEnd::None; ++f) {
    if (static_cast<int>(Rack.size()) == kRackSize && oldest.empty()) oldest = std::string(1, Rack.front().letter);
    for (const RoundEvent& e : StepRound(0)) {
      arrivals += e.kind == EventKind::Arrive;
      if (e.kind == EventKind::Lost && lost++ == 0) firstLost = e.text;
    }
    ASSERT_LE(static_cast<int>(Rack.size()), kRackSize);
  }
  EXPECT_EQ(RoundState, RoundEnd::Time);
  EXPECT_EQ(RoundFrame, kRoundFrames);
  EXPECT_GT(arrivals, kRoundFrames / kFirstArrival);
  EXPECT_EQ(lost, LettersLost);
  EXPECT_EQ(lost, kStartLetters + arrivals - kRackSize);
  EXPECT_EQ(firstLost, oldest) << "the oldest letter goes first";
  EXPECT_TRUE(StepRound(kSendBit).empty()) << "an ended round takes no input";
}

TEST_F(RoundRules, WordsFromTheRackScoreOnceAndOthersGiveTheLettersBack) {
  StartRound(11);
  StepRound(0);
  for (int f = 0; f < 400; ++f) StepRound(0);   // a fuller rack
  const std::string rack = RackLetters();
  std::string word;
  for (const std::string& w : words::Words()->WordsFromLetters(rack))
    if (w.size() >= 4) word = w;   // the last: longest
  ASSERT_FALSE(word.empty()) << rack;

  const auto made = Spell(word);
  EXPECT_EQ(KindOf(made), EventKind::Word) << word;
  for (const RoundEvent& e : made) {
    if (e.kind == EventKind::Word) {
      EXPECT_EQ(e.points, WordPoints(static_cast<int>(word.size())));
    }
  }
  EXPECT_EQ(static_cast<int>(Rack.size()), static_cast<int>(rack.size() - word.size()));
  EXPECT_TRUE(WordsMade.count(word));
  EXPECT_EQ(BestWord, word);
  EXPECT_TRUE(Spelling.empty());

  // From the same rack again: its letters in an order that makes no word,
  // and too few letters. Neither scores, and the letters stay.
  for (const bool shortWord : {false, true}) {
    StartRound(11);
    StepRound(0);
    for (int f = 0; f < 400; ++f) StepRound(0);
    std::string typed = rack.substr(0, shortWord ? 2 : 4);
    std::sort(typed.begin(), typed.end());
    while (words::Words()->IsWord(typed) && std::next_permutation(typed.begin(), typed.end())) {
    }
    ASSERT_FALSE(words::Words()->IsWord(typed));
    EXPECT_EQ(KindOf(Spell(typed)), shortWord ? EventKind::TooShort : EventKind::NotAWord) << typed;
    EXPECT_EQ(LastWord, typed);
    EXPECT_EQ(CurrentScore, 0);
    EXPECT_TRUE(Spelling.empty()) << typed;
    EXPECT_EQ(RackLetters(), rack) << typed;
    for (const RackLetter& l : Rack) EXPECT_FALSE(l.taken) << typed;
  }
  // A word made already, spelled again from the same rack, scores nothing.
  StartRound(11);
  StepRound(0);
  for (int f = 0; f < 400; ++f) StepRound(0);
  WordsMade.insert(word);
  EXPECT_EQ(KindOf(Spell(word)), EventKind::Again);
  EXPECT_EQ(RackLetters(), rack);
  // A letter not on the rack is not taken; Backspace takes the last back.
  char absent = 'a';
  while (rack.find(absent) != std::string::npos) ++absent;
  StepRound(1u << (absent - 'a'));
  EXPECT_TRUE(Spelling.empty());
  StepRound(1u << (rack[0] - 'a'));
  ASSERT_EQ(Spelling.size(), 1u);
  EXPECT_TRUE(Rack[Spelling[0]].taken);
  StepRound(kBackBit);
  EXPECT_TRUE(Spelling.empty());
  for (const RackLetter& l : Rack) EXPECT_FALSE(l.taken);
}

TEST_F(RoundRules, TheSameSeedBringsTheSameLettersFromListWords) {
  const auto lettersOf = [](uint64_t seed) {
    StartRound(seed);
    std::string all;
    for (int f = 0; f < 1200; ++f)
      for (const RoundEvent& e : StepRound(0))
        if (e.kind == EventKind::Arrive) all += Rack[e.slot].letter;
    return all;
  };
  const std::string a = lettersOf(5);
  EXPECT_EQ(a, lettersOf(5));
  EXPECT_NE(a, lettersOf(6));
  // The first arrivals are a shuffled list word of 5-8 letters.
  bool fromAWord = false;
  for (int n = 5; n <= 8 && !fromAWord; ++n) {
    std::string first = a.substr(0, n);
    std::sort(first.begin(), first.end());
    for (const std::string& w : words::Words()->WordsFromLetters(first))
      fromAWord = fromAWord || static_cast<int>(w.size()) == n;
  }
  EXPECT_TRUE(fromAWord) << a;
}

TEST_F(RoundRules, ARecordedRoundReSimulatesToTheSameScoreInAnySlices) {
  // A round played by a script: every 30 frames it spells the rack's
  // longest word, else waits.
  StartRound(99);
  RecordedFrames.clear();
  std::vector<uint32_t> queue;
  int score = 0;
  while (RoundState == RoundEnd::None) {
    if (queue.empty() && RoundFrame % 30 == 29) {
      const auto made = words::Words()->WordsFromLetters(RackLetters());
      if (!made.empty() && made.back().size() >= 3) {
        for (char c : made.back()) queue.push_back(1u << (c - 'a'));
        queue.push_back(kSendBit);
      }
    }
    uint32_t pressed = 0;
    if (!queue.empty()) pressed = queue.front(), queue.erase(queue.begin());
    RecordRoundFrame(pressed);
    for (const RoundEvent& e : StepRound(pressed)) score += e.kind == EventKind::Word ? e.points : 0;
  }
  ASSERT_GT(WordsMade.size(), 5u);
  const InputScript run = RecordedRun();
  for (size_t slice : {size_t{1}, size_t{97}, MaxScriptFrames}) {
    StartRound(1234);   // a live round the check must leave alone
    StepRound(0);
    const std::string liveRack = RackLetters();
    RunCheck check;
    check.run = run;
    while (!check.done) ResimulateSlice(check, slice);
    EXPECT_TRUE(check.ran) << slice;
    EXPECT_EQ(check.outcome.score, score) << slice;
    EXPECT_EQ(RackLetters(), liveRack) << slice;
    EXPECT_EQ(RoundSeed, 1234u) << slice;
  }
  // Without its seed, or without the list, the run cannot be played again.
  InputScript noSeed = run;
  noSeed.notes.clear();
  RunCheck check;
  check.run = noSeed;
  ResimulateSlice(check, MaxScriptFrames);
  EXPECT_TRUE(check.done);
  EXPECT_FALSE(check.ran);
}
