// The night's rules stepped headless: catches, misses, hits, the end of the
// night, the chain's worth and the badges. A NEW WEEK replaces these cases
// with its own game's rules.
#include <gtest/gtest.h>

#include <vector>

#include "night_rules.h"

namespace {
// What one Drop saw: every event the rules reported while the faller lasted, and how many frames
// were stepped.
struct Outcome {
  std::vector<NightEvent> events;
  int frames = 0;
};

// Places one faller and steps (Pip standing still) until it is gone, at
// most 60 frames: too few for anything the sky drops meanwhile to land.
// The sky appends what it drops, so ours stays first while it lasts.
Outcome Drop(FallerKind kind, int x, int y, int speed) {
  Faller f;
  f.kind = kind;
  f.x = x;
  f.y = y;
  f.speedY = speed;
  Fallers = {f};
  // False once the list is empty, its front is another kind, or the front sits above the starting
  // height; this is how the rules removing our faller shows here.
  const auto ours = [&] { return !Fallers.empty() && Fallers.front().kind == kind && Fallers.front().y >= y; };
  Outcome out;
  // Stopping when the night ends keeps a Lost night from being stepped further.
  while (out.frames < 60 && NightState == NightEnd::None && ours()) {
    for (const NightEvent& e : StepNight({})) out.events.push_back(e);
    out.frames += 1;
  }
  return out;
}

bool Has(const Outcome& out, EventKind kind) {
  for (const NightEvent& e : out.events)
    if (e.kind == kind) return true;
  return false;
}

class NightRules : public ::testing::Test {
 protected:
  // Every test starts from the same seed, so the sky's dice repeat run to run.
  void SetUp() override { StartNight(7); }
};
}  // namespace

TEST_F(NightRules, WhatFallsIsCaughtMissedOrHitsByWhereItFalls) {
  struct Case {
    const char* name;
    FallerKind kind;
    int offset;   // faller's x minus Pip's
    int speed;
    EventKind expected;
  };
  // Starting 200 pixels above Pip at speed 6, a drop reaches him in about 34 frames, well inside
  // Drop's 60. Offset 40 catches and 48 misses, so the pail's reach ends between those two.
  const Case cases[] = {
      {"drop straight into the pail", FallerKind::Drop, 0, 6, EventKind::Catch},
      {"drop at the pail's rim", FallerKind::Drop, 40, 6, EventKind::Catch},
      {"drop just past the rim", FallerKind::Drop, 48, 6, EventKind::Miss},
      {"fastest star into the pail", FallerKind::Star, -20, 10, EventKind::Star},
      {"rock onto Pip", FallerKind::Rock, 30, 8, EventKind::Hit},
  };
  for (const Case& c : cases) {
    // Restarted for each case, so a rock's lost heart or HurtTimer can't change the cases after
    // it.
    StartNight(7);
    const Outcome out = Drop(c.kind, PipX + c.offset, kPipY - 200, c.speed);
    EXPECT_TRUE(Has(out, c.expected)) << c.name;
  }
}

TEST_F(NightRules, ACatchScoresAndGrowsTheChainAMissBreaksIt) {
  const Outcome caught = Drop(FallerKind::Drop, PipX, kPipY - 100, 5);
  // Exactly one event: 100 pixels at speed 5 is 20 frames, too short for the sky to add anything.
  ASSERT_EQ(caught.events.size(), 1u);
  EXPECT_EQ(caught.events[0].points, kDropPoints);
  EXPECT_EQ(Chain, 1);
  EXPECT_EQ(DropsCaught, 1);
  // Landing 300 pixels aside, the drop is missed: Chain falls to 0 while BestChain keeps the 1.
  Drop(FallerKind::Drop, PipX + 300, kPipY - 100, 5);
  EXPECT_EQ(Chain, 0);
  EXPECT_EQ(BestChain, 1);
}

TEST_F(NightRules, ARockCostsOneHeartThenPipIsSafeForAWhile) {
  Drop(FallerKind::Rock, PipX, kPipY - 100, 8);
  EXPECT_EQ(Hearts, kStartHearts - 1);
  EXPECT_GT(HurtTimer, 0);
  // The second rock lands about 13 frames later (100 pixels at 8 a frame). That is still inside
  // HurtTimer, so there is no Hit and no heart.
  const Outcome second = Drop(FallerKind::Rock, PipX, kPipY - 100, 8);
  EXPECT_FALSE(Has(second, EventKind::Hit));
  EXPECT_EQ(Hearts, kStartHearts - 1);
}

TEST_F(NightRules, TheNightEndsWhenTheLastHeartGoesOrAtDawn) {
  Hearts = 1;
  const Outcome lost = Drop(FallerKind::Rock, PipX, kPipY - 100, 8);
  EXPECT_TRUE(Has(lost, EventKind::Lost));
  EXPECT_EQ(NightState, NightEnd::Lost);
  // An ended night steps to no events at all.
  EXPECT_TRUE(StepNight({}).empty()) << "an ended night stays ended";

  StartNight(7);
  Hearts = 2;
  // One frame before the end, so a single step brings dawn. With 2 hearts left, it pays 2 *
  // kDawnPointsPerHeart as that frame's last event.
  NightFrame = kNightFrames - 1;
  const std::vector<NightEvent> dawn = StepNight({});
  ASSERT_FALSE(dawn.empty());
  EXPECT_EQ(dawn.back().kind, EventKind::Dawn);
  EXPECT_EQ(dawn.back().points, 2 * kDawnPointsPerHeart);
  EXPECT_EQ(NightState, NightEnd::Dawn);
}

TEST_F(NightRules, PipWalksDashesAndStaysOnTheField) {
  const int start = PipX;
  StepNight({.right = true});
  EXPECT_EQ(PipX, start + kWalkSpeed);
  // With dash held, Pip moves kDashSpeed instead of kWalkSpeed, not both.
  StepNight({.left = true, .dash = true});
  EXPECT_EQ(PipX, start + kWalkSpeed - kDashSpeed);
  // 200 frames is more than the field's width in steps. PipX stops at 0, and later at kFieldWidth
  // - kBoxSize, so Pip's box stays whole on the field.
  for (int i = 0; i < 200; ++i) StepNight({.left = true});
  EXPECT_EQ(PipX, 0);
  for (int i = 0; i < 200; ++i) StepNight({.right = true, .dash = true});
  EXPECT_EQ(PipX, kFieldWidth - kBoxSize);
}

TEST(CatchPoints, GrowWithEveryTenInTheChainUpToFiveTimes) {
  const struct {
    int chain, points;
  } cases[] = {{0, 10}, {9, 10}, {10, 20}, {25, 30}, {40, 50}, {100, 50}};
  // The cases fit a multiplier of 1 + chain / 10, capped at 5. For example, chain 25 gives 10 * 3
  // = 30, and chain 40 or 100 gives 50.
  for (const auto& c : cases) EXPECT_EQ(CatchPoints(10, c.chain), c.points) << c.chain;
}

TEST(NightBadges, EachBadgeHasItsOwnBit) {
  StartNight(1);
  EXPECT_EQ(NightBadges(0), 0);
  StarsCaught = kStarBadgeCount;
  EXPECT_EQ(NightBadges(0), 1);
  StartNight(1);
  NightState = NightEnd::Dawn;
  EXPECT_EQ(NightBadges(0), 2);
  Hearts = kStartHearts - 1;
  // The dawn badge, bit 2, needs every heart kept.
  EXPECT_EQ(NightBadges(0), 0) << "a night with a lost heart";
  StartNight(1);
  BestChain = kChainBadgeLength;
  // Bit 4 is the chain badge and 8 the score badge. The score one needs at least
  // kScoreBadgePoints, as one point less shows.
  EXPECT_EQ(NightBadges(kScoreBadgePoints), 4 | 8);
  EXPECT_EQ(NightBadges(kScoreBadgePoints - 1), 4);
}
