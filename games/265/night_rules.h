// The rules of one night, one frame at a time, without the screen: the play
// loop runs them drawn and paced, and anything else (a tool, a test) can
// step them headless. They read only their input and the state in
// night_state.h, and report what happened as events; scoring, sounds and
// pictures are the play loop's answer to those events.
//
// A NEW WEEK: this file and night_rules.cpp are its game's rules; keep the
// shape (input in, events out, no drawing) so the rules stay testable.
#pragma once

#include <vector>

#include "night_state.h"

// ---- the field, in field pixels: 1024 x 896, drawn 1:1 on the canvas
inline constexpr int kFieldWidth = 1024;
inline constexpr int kFieldHeight = 896;
inline constexpr int kBoxSize = 64;         // every sprite's box: 16 x 16 at 4x
inline constexpr int kGroundY = 832;        // top of the ground row
inline constexpr int kPipY = kGroundY - kBoxSize;
// ---- the night
inline constexpr int kNightFrames = 45 * 60;   // 45 seconds at 60 frames a second
inline constexpr int kStartHearts = 3;
inline constexpr int kHurtFrames = 90;
inline constexpr int kWalkSpeed = 7, kDashSpeed = 12;
inline constexpr int kDropPoints = 10, kStarPoints = 50, kDawnPointsPerHeart = 250;
// Badges, bit b - 1 of CurrentBadges for badge b (assets/<week>/badges.txt).
inline constexpr int kStarBadgeCount = 10;     // 1: stars caught in a night
inline constexpr int kChainBadgeLength = 25;   // 3: catches in a row
inline constexpr int kScoreBadgePoints = 3000; // 4: points in a night; 2 is a night without a lost heart

// The actions play reads, for player 1.
struct PipInput {
  bool left = false, right = false, dash = false;
};

// What one frame did, for the play loop to score, sound and show.
enum class EventKind { Catch, Star, Hit, Miss, Dawn, Lost };
struct NightEvent {
  EventKind kind;
  int x = 0, y = 0;   // where, field pixels (the centre of the faller or Pip)
  int points = 0;     // to add to the score (Catch, Star, Dawn)
};

// One frame: Pip moves, the sky may drop something, everything falls and is
// caught, dodged or missed, and the night may end (NightState). Does nothing
// once the night has ended.
std::vector<NightEvent> StepNight(const PipInput& input);

// Points a catch is worth with `chain` catches before it in a row: the base
// times 1 + chain / 10, at most 5 times.
int CatchPoints(int base, int chain);
// The badges the night earned, from its counters and the final score.
int NightBadges(int score);
