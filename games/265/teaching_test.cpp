// What the night teaches: the keys by the names they are bound to now, and
// each rule in its lesson with the points the rules really pay. A NEW WEEK
// replaces these cases with its own lessons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "night_rules.h"
#include "platform/input/key_codes.h"
#include "settings/controls.h"
#include "teaching.h"

namespace {
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(Teaching, NamesTheKeysAsTheyAreBound) {
  struct Case {
    const char* name;
    int left, right, dash;
    const char* says;
  } const cases[] = {
      {"the defaults", vk::Left, vk::Right, vk::Z, "Left and Right walk, hold Z to dash"},
      {"rebound", vk::A, vk::A + 3, vk::Space, "A and D walk, hold Space to dash"},
      {"dash unbound", vk::Left, vk::Right, 0, "Left and Right walk, hold (unbound) to dash"},
  };
  MakeKeyBindings();
  for (const Case& c : cases) {
    KeyBindings[action::Left] = c.left;
    KeyBindings[action::Right] = c.right;
    KeyBindings[action::Fire1] = c.dash;
    const std::vector<std::string> first = LessonLines(60);
    ASSERT_FALSE(first.empty()) << c.name;
    EXPECT_EQ(first[0], c.says) << c.name;
    EXPECT_EQ(WithKeyNames("{dash} {dash}"), WithKeyNames("{dash}") + " " + WithKeyNames("{dash}")) << c.name;
  }
}

TEST(Teaching, EachRuleHasItsLessonEarlyInTheNight) {
  MakeKeyBindings();
  struct Case {
    int second;
    std::string mentions;   // empty: no lesson then
  } const cases[] = {
      {1, "drops (" + std::to_string(kDropPoints) + ") and stars (" + std::to_string(kStarPoints) + ")"},
      {8, "chain of catches pays more"},
      {8, "breaks the chain"},
      {15, "costs a heart"},
      {15, "Dawn pays " + std::to_string(kDawnPointsPerHeart) + " for every heart left"},
      {25, ""},
  };
  for (const Case& c : cases) {
    const std::string text = Joined(LessonLines(c.second * 60));
    if (c.mentions.empty()) EXPECT_EQ(text, "") << "second " << c.second;
    else EXPECT_NE(text.find(c.mentions), std::string::npos) << "second " << c.second << ": " << text;
  }
  // The lessons are over well before the night is.
  EXPECT_TRUE(LessonLines(kNightFrames / 2).empty());
}
}  // namespace
