// The rules of one round, one frame at a time, without the screen: letters
// arrive on the rack, the player spells words from them against the clock,
// and a word the list holds scores by its length. The play loop runs them
// drawn and paced; a replay's re-simulation and the tests step them
// headless. They read only their input, the word list and the state in
// round_state.h, and report what happened as events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "round_state.h"

// ---- the round
inline constexpr int kRoundFrames = 60 * 60;     // a minute at 60 frames a second
inline constexpr int kRackSize = 10;             // letters the rack holds
inline constexpr int kFirstArrival = 100;        // frames between letters at the start...
inline constexpr int kLastArrival = 55;          // ...and at the end
inline constexpr int kStartLetters = 6;          // on the rack when the round begins
inline constexpr int kShortestWord = 3;
// Badges, bit b - 1 of CurrentBadges for badge b (assets/<week>/badges.txt).
inline constexpr int kLongWordBadge = 7;         // 1: a word this long
inline constexpr int kManyWordsBadge = 12;       // 2: words in a round
inline constexpr int kScoreBadgePoints = 3000;   // 4: points; 3 is a round without a letter lost

// A frame's input: the keys pressed in it (not held), as bits: the letters
// a-z (bit 0-25), then the word sent and the last letter taken back.
inline constexpr uint32_t kSendBit = 1u << 26, kBackBit = 1u << 27;
// The stored runs' letters for those bits.
inline constexpr const char* kActionLetters = "abcdefghijklmnopqrstuvwxyzEX";

enum class EventKind { Arrive, Lost, Take, NotOnRack, Back, Word, NotAWord, Again, TooShort, End };
struct RoundEvent {
  EventKind kind;
  int slot = 0;          // the rack slot it concerns (Arrive, Lost, Take)
  int points = 0;        // Word
  std::string text;      // Word, NotAWord, Again, TooShort: the word; Lost, NotOnRack: the letter
};

// Points a word of the length makes: 10 x length^2, so each letter of a
// longer word is worth more (10 x length).
int WordPoints(int length);
// One frame: the keys pressed act on the spelling, a letter may arrive
// (pushing the oldest off a full rack), and the round may end. Does nothing
// once the round has ended.
std::vector<RoundEvent> StepRound(uint32_t pressed);
// The badges the round earned, from its counters and the score.
int RoundBadges(int score);
