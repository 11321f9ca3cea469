#include "teaching.h"

#include <algorithm>
#include <utility>

#include "display/draw_helpers.h"
#include "night_field.h"
#include "night_state.h"
#include "night_rules.h"
#include "settings/controls.h"

namespace {
struct Lesson {
  int fromSecond, toSecond;
  std::string lines[2];
};

// Each rule when the player first meets it: the keys and what to catch at
// once, the chain once catches come in, rocks and dawn before the night
// gets busy.
const Lesson* LessonAt(int nightFrame) {
  const int second = nightFrame / 60;
  static const Lesson kLessons[] = {
      {0, 7, {"{left} and {right} walk, hold {dash} to dash",
              "Catch drops (" + std::to_string(kDropPoints) + ") and stars (" + std::to_string(kStarPoints) +
                  ") in the pail"}},
      {7, 14, {"A chain of catches pays more: x2 after 10, x3 after 20",
               "A drop on the grass or a rock breaks the chain"}},
      {14, 21, {"A rock costs a heart; with none left the night is over",
                "Dawn pays " + std::to_string(kDawnPointsPerHeart) + " for every heart left"}},
  };
  for (const Lesson& lesson : kLessons)
    if (second >= lesson.fromSecond && second < lesson.toSecond) return &lesson;
  return nullptr;
}

std::string BoundName(int action) {
  const int code = KeyBindings[static_cast<size_t>(action)];
  return code == 0 ? "(unbound)" : KeyName(code);
}
}  // namespace

std::string WithKeyNames(const std::string& text) {
  static const std::pair<const char*, int> kWords[] = {
      {"{left}", action::Left}, {"{right}", action::Right}, {"{dash}", action::Fire1}};
  std::string out = text;
  for (const auto& [word, act] : kWords) {
    const std::string name = BoundName(act);
    for (size_t at = out.find(word); at != std::string::npos; at = out.find(word, at + name.size()))
      out.replace(at, std::string(word).size(), name);
  }
  return out;
}

std::vector<std::string> LessonLines(int nightFrame) {
  std::vector<std::string> lines;
  if (nightFrame >= 0)
    if (const Lesson* lesson = LessonAt(nightFrame))
      for (const std::string& line : lesson->lines) lines.push_back(WithKeyNames(line));
  return lines;
}

void DrawTeaching() {
  const Lesson* lesson = LessonAt(NightFrame);
  // The end screen has words of its own.
  if (!lesson || NightState != NightEnd::None) return;
  // Half a second to fade in and out.
  const int into = NightFrame - lesson->fromSecond * 60, left = lesson->toSecond * 60 - NightFrame;
  const float fade = std::min(1.0f, std::min(into, left) / 30.0f);
  ResetDrawState();
  SelectFont(2, 5);
  const int x = FieldLeft() + kFieldWidth / 2, y = FieldTop() + 330;
  const std::vector<std::string> lines = LessonLines(NightFrame);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i];
    // A soft shadow keeps the words readable over the stars.
    SetDrawColour(0, 0, 0, 0.6f * fade);
    DrawTextAligned(x + 3, y + 56 * static_cast<int>(i) + 3, text, 1, 1);
    SetDrawColour(255, 255, 255, 0.9f * fade);
    DrawTextAligned(x, y + 56 * static_cast<int>(i), text, 1, 1);
  }
  ResetDrawState();
}
