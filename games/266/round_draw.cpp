/*
 * Draws the round's screen afresh each frame from the round's state, without changing it.
 * DrawRound lays a panel, then draws the clock and score, the rack, the word being spelled, the
 * last word's fate, the help and the words made, each over the last. Positions are measured from
 * the screen's centre and RackLeft, so the rows line up under the rack. DrawRoundHeading draws a
 * large outlined line for callers such as the end screen.
 */
#include "round_draw.h"

#include <algorithm>
#include <cmath>

#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "game.h"
#include "platform/platform.h"
#include "round_rules.h"

namespace {
// In virtual pixels. A row of n tiles is n * (kTile + kGap) - kGap wide.
constexpr int kTile = 64, kGap = 10;

// A dark copy 3 pixels down and right, at 60% of alpha, sits under the coloured text. The calls
// here use alignX 0 from RackLeft, 1 centred and 2 ending at the rack's right edge.
void Text(int x, int y, const std::string& text, int alignX, int r, int g, int b, float alpha = 1) {
  SetDrawColour(0, 0, 0, 0.6f * alpha);
  DrawTextAligned(x + 3, y + 3, text, alignX, 1);
  SetDrawColour(r, g, b, alpha);
  DrawTextAligned(x, y, text, alignX, 1);
}

// A letter tile: a warm square with a darker rim, its letter large.
void DrawTile(int x, int y, char letter, bool dim, float glow = 0) {
  SetDrawColour(60, 30, 20, dim ? 0.35f : 0.9f);
  plat::DrawRect(static_cast<float>(x - 3), static_cast<float>(y - 3), kTile + 6, kTile + 6);
  // A glow of 0.5 gives a lift of 20, for a face of (245, 210, 140) instead of (240, 200, 120).
  const int lift = static_cast<int>(40 * glow);
  SetDrawColour(std::min(255, 240 + lift / 4), 200 + lift / 2, 120 + lift, dim ? 0.35f : 1);
  plat::DrawRect(static_cast<float>(x), static_cast<float>(y), kTile, kTile);
  SelectFont(1, 6);
  SetDrawColour(50, 25, 15, dim ? 0.4f : 1);
  // Takes letter as lower case a to z and shows its capital.
  DrawTextAligned(x + kTile / 2, y + kTile / 2 + 2, std::string(1, static_cast<char>(letter - 'a' + 'A')), 1, 1);
}

// Centres the kRackSize tiles on the screen.
int RackLeft() { return VirtualWidth / 2 - (kRackSize * (kTile + kGap) - kGap) / 2; }

void DrawPanel(int x, int y, int w, int h) {
  SetDrawColour(10, 12, 40, 0.7f);
  plat::DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void DrawClockAndScore() {
  const int cx = VirtualWidth / 2, top = VirtualHeight / 2 - 300;
  SelectFont(1, 5);
  Text(RackLeft(), top, "Score : " + std::to_string(CurrentScore), 0, 255, 255, 255);
  // Rounds up, so 1 frame left reads 1 second, 61 frames read 2, and 0 reads 0.
  const int secondsLeft = (kRoundFrames - RoundFrame + 59) / 60;
  const bool late = secondsLeft <= 10;
  // Minutes and seconds, zero-padded: 65 seconds reads "1:05".
  Text(cx + (kRackSize * (kTile + kGap)) / 2, top,
       std::to_string(secondsLeft / 60) + (secondsLeft % 60 < 10 ? ":0" : ":") + std::to_string(secondsLeft % 60),
       2, 255, late ? 200 : 255, late ? 90 : 255);
  // The clock as a bar draining under the heading.
  const float left = 1.0f - static_cast<float>(RoundFrame) / kRoundFrames;
  const int width = kRackSize * (kTile + kGap) - kGap;
  SetDrawColour(255, 255, 255, 0.2f);
  plat::DrawRect(static_cast<float>(RackLeft()), static_cast<float>(top + 34), static_cast<float>(width), 8);
  SetDrawColour(255, late ? 150 : 220, late ? 80 : 120, 0.9f);
  plat::DrawRect(static_cast<float>(RackLeft()), static_cast<float>(top + 34), width * left, 8);
}

void DrawRack() {
  const int y = VirtualHeight / 2 - 180;
  SelectFont(2, 5);
  Text(RackLeft(), y - 40, "Rack", 0, 200, 220, 255, 0.8f);
  for (int i = 0; i < kRackSize; ++i) {
    const int x = RackLeft() + i * (kTile + kGap);
    // Free slots show as faint squares, so the rack's size stays visible.
    if (i >= static_cast<int>(Rack.size())) {
      SetDrawColour(255, 255, 255, 0.12f);
      plat::DrawRect(static_cast<float>(x), static_cast<float>(y), kTile, kTile);
      continue;
    }
    const RackLetter& l = Rack[i];
    // A new letter drops in from above over its first 12 frames.
    const int drop = std::max(0, 12 - l.age) * 8;
    // The oldest letter of a full rack warns that it goes next.
    const bool goesNext = static_cast<int>(Rack.size()) == kRackSize && i == 0 && !l.taken;
    if (goesNext) {
      // Alpha pulses between 0.1 and 0.9.
      SetDrawColour(255, 80, 60, 0.5f + 0.4f * static_cast<float>(std::sin(RoundFrame * 0.3)));
      plat::DrawRect(static_cast<float>(x - 8), static_cast<float>(y - 8), kTile + 16, kTile + 16);
    }
    DrawTile(x, y - drop, l.letter, l.taken);
  }
}

void DrawSpelling() {
  const int y = VirtualHeight / 2 - 20;
  const int n = static_cast<int>(Spelling.size());
  // max(n, 1) gives an empty spelling one tile's width, so the caret is centred.
  const int left = VirtualWidth / 2 - (std::max(n, 1) * (kTile + kGap) - kGap) / 2;
  // Spelling holds indices into Rack, not letters.
  for (int i = 0; i < n; ++i) DrawTile(left + i * (kTile + kGap), y, Rack[Spelling[i]].letter, false, 0.5f);
  // A caret where the next letter goes, blinking.
  if (RoundState == RoundEnd::None && (RoundFrame / 20) % 2 == 0) {
    SetDrawColour(255, 255, 255, 0.8f);
    plat::DrawRect(static_cast<float>(left + n * (kTile + kGap)), static_cast<float>(y + kTile - 6), kTile, 6);
  }
  SelectFont(2, 5);
  // A letter not on the rack is shown for 60 frames, fading. Only otherwise does a spelling of
  // kShortestWord or more show the points Return would earn.
  if (MissingFrame >= 0 && RoundFrame - MissingFrame < 60) {
    const std::string letter(1, static_cast<char>(Missing - 'a' + 'A'));
    Text(VirtualWidth / 2, y + kTile + 40, "No " + letter + " on the rack", 1, 255, 150, 120,
         1.0f - (RoundFrame - MissingFrame) / 60.0f);
  } else if (n >= kShortestWord) {
    Text(VirtualWidth / 2, y + kTile + 40, "Return : " + std::to_string(WordPoints(n)) + " points", 1, 200, 220, 255,
         0.8f);
  }
}

// What became of the last word sent, fading over two seconds.
void DrawLastWord() {
  // A negative LastWordFrame means no word has been sent yet.
  if (LastWordFrame < 0 || RoundFrame - LastWordFrame > 120) return;
  const float alpha = 1.0f - (RoundFrame - LastWordFrame) / 120.0f;
  const int y = VirtualHeight / 2 + 175;
  SelectFont(1, 5);
  std::string upper = LastWord;
  for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
  // The checks run in this order, so a scored word shows its points before any other reading is
  // tried.
  if (LastWordPoints > 0)
    Text(VirtualWidth / 2, y, upper + "  +" + std::to_string(LastWordPoints), 1, 140, 255, 150, alpha);
  else if (WordsMade.count(LastWord))
    Text(VirtualWidth / 2, y, upper + " : made already", 1, 255, 200, 120, alpha);
  else if (static_cast<int>(LastWord.size()) < kShortestWord)
    Text(VirtualWidth / 2, y, "Words have 3 letters or more", 1, 255, 200, 120, alpha);
  else
    Text(VirtualWidth / 2, y, upper + " : not a word", 1, 255, 130, 110, alpha);
}

void DrawWordsMade() {
  const int top = VirtualHeight / 2 + 235, left = RackLeft();
  SelectFont(2, 5);
  Text(left, top, std::to_string(WordsMade.size()) + (WordsMade.size() == 1 ? " word" : " words") +
                      (BestWord.empty() ? "" : ", longest " + BestWord), 0, 200, 220, 255, 0.9f);
  SelectFont(2, 4);
  std::string line;
  int row = 0;
  for (const std::string& w : WordsMade) {
    // Words wrap at 48 characters, each followed by two spaces. At most 3 rows show, and words
    // past them are left out.
    if (line.size() + w.size() > 48) {
      Text(left, top + 34 + 26 * row++, line, 0, 230, 230, 230, 0.8f);
      line.clear();
      if (row == 3) break;
    }
    line += w + "  ";
  }
  // The last, partial row is drawn only if fewer than 3 rows were used.
  if (row < 3 && !line.empty()) Text(left, top + 34 + 26 * row, line, 0, 230, 230, 230, 0.8f);
}

// How to play, until the first word is sent or eight seconds have passed.
void DrawHelp() {
  // Shows for 480 frames, or until a word is sent.
  if (RoundFrame > 8 * 60 || LastWordFrame >= 0) return;
  SelectFont(2, 4);
  const char* lines[3] = {"Type a word from the rack's letters:", "Return sends it, Backspace takes one back.",
                          "Longer words score more."};
  for (int i = 0; i < 3; ++i) Text(VirtualWidth / 2, VirtualHeight / 2 + 135 + 30 * i, lines[i], 1, 255, 240, 160);
}
}  // namespace

void DrawRound() {
  DrawBackdrop();
  // 30 pixels of margin on each side of the rack's tiles.
  DrawPanel(RackLeft() - 30, VirtualHeight / 2 - 320, kRackSize * (kTile + kGap) + 50, 640);
  DrawClockAndScore();
  DrawRack();
  DrawSpelling();
  DrawLastWord();
  DrawHelp();
  DrawWordsMade();
  ResetDrawState();
}

void DrawRoundHeading(const std::string& text, int cy) {
  const int cx = VirtualWidth / 2;
  ResetDrawState();
  plat::SetFont(FontSlots[5]);
  SetDrawColour(8, 8, 8);
  // 49 dark copies, offset up to 3 pixels each way, outline the text before its face is drawn.
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy) DrawTextAligned(cx + dx, cy + dy, text, 1, 1);
  SetDrawColour(255, 240, 140);
  DrawTextAligned(cx, cy, text, 1, 1);
  ResetDrawState();
}
