/*
 * Reads per-level hints from hints.txt and draws each one with a shadow at its cell. The {action}
 * placeholders are filled with player 1's key names only at draw time, so a rebound key shows in
 * the hints at once.
 */
#include "level_hints.h"

#include <sstream>

#include "display/draw_helpers.h"
#include "platform/platform.h"
#include "settings/controls.h"

std::vector<LevelHint> LevelHints;

namespace {
// Player 1's binding of an action: entry a of KeyBindings.
std::string BoundName(int action) {
  const int code = KeyBindings[size_t(action)];
  return code == 0 ? std::string() : KeyName(code);
}

std::string NamesFor(const std::string& word) {
  std::string names;
  if (word == "left") names = BoundName(action::Left);
  if (word == "right") names = BoundName(action::Right);
  if (word == "run") names = BoundName(action::Fire1);
  if (word == "jump") {
    // Either jump action jumps; a newcomer may reach for either.
    const std::string up = BoundName(action::Up), fire = BoundName(action::Fire2);
    // Both jump keys bound and different gives "Up or X". One unbound gives the other's name, and
    // two equal names give it once. Both unbound gives empty, which reads as "(unbound)".
    names = up.empty() ? fire : fire.empty() || fire == up ? up : up + " or " + fire;
  }
  return names.empty() ? "(unbound)" : names;
}
}  // namespace

void LoadLevelHints() {
  LevelHints.clear();
  // A few hundred bytes are shipped; anything far larger is not ours.
  constexpr size_t kMaxHintsBytes = 64 * 1024;
  std::vector<LevelHint> read;
  const plat::FileResult result = plat::ReadLines("hints.txt", kMaxHintsBytes, [&read](const std::string& line) {
    std::istringstream words(line);
    LevelHint hint;
    if (!(words >> hint.level >> hint.col >> hint.row)) return;
    std::getline(words >> std::ws, hint.text);
    // The text, with its leading blanks stripped, must not be empty.
    if (hint.level < 1 || hint.col < 0 || hint.col > 15 || hint.row < 0 || hint.row > 13 || hint.text.empty())
      return;
    read.push_back(hint);
  });
  // Lines are collected apart and installed only on a successful read, so a failed read leaves
  // LevelHints empty.
  if (result) LevelHints = std::move(read);
}

std::string FillKeyNames(const std::string& text) {
  static const char* const kWords[] = {"left", "right", "run", "jump"};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '{')
      for (const char* word : kWords) {
        const std::string braced = std::string("{").append(word).append("}");
        // An unknown {word} matches nothing and is copied unchanged, brace included.
        if (text.compare(i, braced.size(), braced) == 0) {
          out += NamesFor(word);
          i += braced.size();
          replaced = true;
          break;
        }
      }
    if (!replaced) out += text[i++];
  }
  return out;
}

void DrawLevelHints(int level, int fieldX, int fieldY) {
  ResetDrawState();
  SelectFont(2, 5);
  for (const LevelHint& hint : LevelHints) {
    if (hint.level != level) continue;
    const std::string text = FillKeyNames(hint.text);
    // Each cell spans 64 canvas pixels, so column 2, row 1 starts at (fieldX + 128, fieldY + 96).
    const int x = fieldX + 64 * hint.col, y = fieldY + 64 * hint.row + 32;
    // A soft shadow keeps the words readable on every backdrop tint.
    SetDrawColour(0, 0, 0, 0.6f);
    DrawTextAligned(x + 3, y + 3, text, 0, 1);
    SetDrawColour(255, 255, 255, 0.9f);
    DrawTextAligned(x, y, text, 0, 1);
  }
  ResetDrawState();
}
