// A recorded night re-simulates to its score: the live loop's recording and
// the headless re-simulation the framework's checks and the score server's
// checker run must agree, frame for frame.
#include <gtest/gtest.h>

#include "game.h"
#include "night_replay.h"
#include "util/random_sequence.h"

#include <cstdlib>

namespace {
// A player who walks under the lowest drop or star and now and then
// wanders off for a few frames (its own sequence), so nights differ and
// last.
struct Bot {
  explicit Bot(uint64_t seed) : dice(seed) {}
  RandomSequence dice;
  PipInput wander;
  int wandering = 0;
  PipInput Next() {
    if (wandering > 0) return --wandering, wander;
    if (dice.Below(60) == 0) {
      wander = InputOfMask(static_cast<uint32_t>(dice.Below(8)));
      wandering = static_cast<int>(dice.Below(30));
    }
    const Faller* lowest = nullptr;
    for (const Faller& f : Fallers)
      if (f.kind != FallerKind::Rock && (!lowest || f.y > lowest->y)) lowest = &f;
    PipInput input;
    if (!lowest) return input;
    input.left = lowest->x < PipX - 4;
    input.right = lowest->x > PipX + 4;
    input.dash = std::abs(lowest->x - PipX) > 200;
    return input;
  }
};

// A night as the play loop plays it: each frame's input recorded, its
// events scored. Returns the score.
int PlayNight(uint64_t seed, uint64_t botSeed, int maxFrames = kNightFrames + 10) {
  StartNight(seed);
  Bot bot(botSeed);
  for (int f = 0; f < maxFrames && NightState == NightEnd::None; ++f) {
    const PipInput input = bot.Next();
    RecordNightInput(input);
    CurrentScore += EventPoints(StepNight(input));
  }
  return CurrentScore;
}

class NightReplay : public ::testing::Test {
 protected:
  void SetUp() override { MakeGameTables(); }
};
}  // namespace

TEST_F(NightReplay, ARecordedNightResimulatesToItsScoreHeartsAndEnd) {
  for (uint64_t seed : {1ull, 99ull, 0xDEADBEEFCAFEull}) {
    const int score = PlayNight(seed, seed * 7 + 3);
    ASSERT_GT(NightFrame, kNightFrames / 3) << seed << ": a night long enough to show drift";
    ASSERT_GT(score, 100) << seed;
    const InputScript run = RecordedNight();
    EXPECT_EQ(ScriptNote(run, "Seed"), std::to_string(seed));
    RunOutcome outcome;
    ASSERT_TRUE(ResimulateStoredRun(run, outcome)) << seed;
    EXPECT_EQ(outcome.score, score) << seed;
    EXPECT_EQ(outcome.lives, Hearts) << seed;
    EXPECT_EQ(outcome.state, static_cast<int>(NightState)) << seed;
    EXPECT_EQ(ScriptNote(run, "Lives"), std::to_string(Hearts));
    // Through the stored text, as the file and the server keep it.
    InputScript read;
    std::string error;
    ASSERT_TRUE(ReadInputScript(InputScriptLines(run, ActionLetters), ActionLetters, read, error)) << error;
    RunOutcome again;
    ASSERT_TRUE(ResimulateStoredRun(read, again));
    EXPECT_EQ(again.score, score) << seed;
  }
}

TEST_F(NightReplay, ANightQuitEarlyResimulatesToTheScoreSoFar) {
  const int score = PlayNight(5, 6, 900);
  ASSERT_EQ(NightState, NightEnd::None);
  RunOutcome outcome;
  ASSERT_TRUE(ResimulateStoredRun(RecordedNight(), outcome));
  EXPECT_EQ(outcome.score, score);
  EXPECT_EQ(outcome.state, static_cast<int>(NightEnd::None));
}

TEST_F(NightReplay, AnotherSeedOrAnotherKeyMakesAnotherNight) {
  const int score = PlayNight(42, 43);
  const InputScript run = RecordedNight();
  struct Case {
    const char* name;
    void (*change)(InputScript&);
  };
  const Case cases[] = {
      {"another seed", [](InputScript& r) { SetScriptNote(r, "Seed", "43"); }},
      {"the walk held the other way for a second",
       [](InputScript& r) {
         for (size_t f = 300; f < 360; ++f) r.frames[f] = r.frames[f] & 1u ? 2u : 1u;
       }},
  };
  for (const Case& c : cases) {
    InputScript changed = run;
    c.change(changed);
    RunOutcome outcome;
    ASSERT_TRUE(ResimulateStoredRun(changed, outcome)) << c.name;
    EXPECT_NE(outcome.score, score) << c.name;
  }
}

TEST_F(NightReplay, ARunWithoutASeedThatReadsCannotBeRun) {
  const char* seeds[] = {"", "x1", "-4", "99999999999999999999999"};
  for (const char* seed : seeds) {
    InputScript run;
    run.frames.assign(10, 0);
    if (*seed) SetScriptNote(run, "Seed", seed);
    RunOutcome outcome;
    EXPECT_FALSE(ResimulateStoredRun(run, outcome)) << '"' << seed << '"';
  }
}

TEST_F(NightReplay, SlicesBesideALiveNightLeaveItAsItWasAndAddUpToTheWhole) {
  PlayNight(11, 12);
  const InputScript run = RecordedNight();
  RunOutcome whole;
  ASSERT_TRUE(ResimulateStoredRun(run, whole));

  // A live night under way between the slices, moving on after each.
  PlayNight(77, 78, 500);
  RunCheck check;
  check.run = run;
  while (!check.done) {
    const int frame = NightFrame, pip = PipX, hearts = Hearts, score = CurrentScore;
    const size_t fallers = Fallers.size(), inputs = NightInputs.size();
    const uint64_t nextRoll = RandomSequence(NightDice).Next();
    ResimulateSlice(check, 97);
    EXPECT_EQ(NightFrame, frame);
    EXPECT_EQ(PipX, pip);
    EXPECT_EQ(Hearts, hearts);
    EXPECT_EQ(Fallers.size(), fallers);
    EXPECT_EQ(NightInputs.size(), inputs);
    EXPECT_EQ(CurrentScore, score);
    EXPECT_EQ(RandomSequence(NightDice).Next(), nextRoll);
    RecordNightInput({.right = true});
    CurrentScore += EventPoints(StepNight({.right = true}));
  }
  ASSERT_TRUE(check.ran);
  EXPECT_EQ(check.outcome.score, whole.score);
  EXPECT_EQ(check.outcome.lives, whole.lives);
}
