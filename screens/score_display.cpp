/*
 * Ranks one score table, draws it on the Hiscore page and judges its records' replays a slice at a
 * time. DrawScoreTable rebuilds TopSlots from the list on every call; with full set it then draws
 * the history graph (pruning old records as it walks), the top list and the selected record's
 * details, and steps the replay check. The selection lives across frames: SelectedEntry is cleared
 * each full frame and set again by the pointer, or by SelectionIndex when nothing else chose.
 * Verdicts are kept in a map by record key, and at most one re-simulation, Check, is under way.
 */
#include "screens/score_display.h"
#include "screens/replay_verdict.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "display/common_assets.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "scores/replay_file.h"
#include "util/game_identity.h"
#include "platform/platform.h"

std::vector<std::shared_ptr<Scores>> TopSlots;
std::shared_ptr<Scores> SelectedEntry;
int SelectionIndex = 0;
int GraphScroll = 0;
std::shared_ptr<Scores> WatchRequest;
int WatchKeyLatch = 0;

namespace {
// Verdicts by record: timestamp, score and name, so an edited record is looked at afresh.
using RecordKey = std::tuple<int64_t, int64_t, std::string>;
// Filled by VerdictOf for verdicts settled without re-simulating, and by StepReplayCheck when a
// re-simulation ends; only MakeScoreDisplay empties it.
std::map<RecordKey, ReplayVerdict> Verdicts;
// The replay being re-simulated, a slice a frame, and whose it is.
RecordKey CheckedRecord;
// Set only while a re-simulation is under way; CheckedRecord says whose it is.
std::unique_ptr<RunCheck> Check;

RecordKey KeyOf(const Scores& record) { return std::make_tuple(record.Timestamp, record.Score, record.Name); }

// TopSlots holds kSlots + 1 entries so places run 1 to 25 and index 0 stays unused.
constexpr int kSlots = 25;
constexpr int kKeptNewest = 50;   // a table keeps at least its newest 50 records
constexpr int kGraphHeight = 150;
constexpr int kColumnStep = 18;

bool InTable(const Scores& record, int mode, int level, int flags) {
  return record.Level == level && record.GameMode == mode && record.GameFlags == flags;
}

// Compares pointers, so only the very object ranked into TopSlots counts, not an equal copy;
// TopSlots must already hold 26 entries.
bool InTopSlots(const Scores* record) {
  for (int p = 1; p <= kSlots; ++p)
    if (TopSlots[p].get() == record) return true;
  return false;
}

// Puts the record below every record of a higher or equal score, so of two
// equal scores the one met first (the newer) stays above.
void PlaceRecord(const std::shared_ptr<Scores>& record) {
  int place = 0, empty = 0;
  // Walking up from slot 25 leaves place at the first slot scoring below the record and empty at
  // the first empty slot. Example: slots 900, 500, 500 and a new 700 give place 2; a new 500 finds
  // no lower score and takes empty slot 4.
  for (int p = kSlots; p >= 1; --p) {
    if (!TopSlots[p]) empty = p;
    else if (TopSlots[p]->Score < record->Score) place = p;
  }
  if (place == 0) place = empty;
  // A full list whose 25 records all score at least as much leaves the record unranked.
  if (place == 0) return;
  // Moves slots place to 24 down one; the record in slot 25 falls off.
  for (int p = kSlots; p > place; --p) TopSlots[p] = TopSlots[p - 1];
  TopSlots[place] = record;
}

// A point's height over the bottom line, 0-150 for scores 0 to best. Worked
// in 128 bits and kept within a few graph heights below the line, so a score
// file edited to hold huge or very negative scores cannot overflow.
int GraphHeight(int64_t score, int64_t best) {
  // best is at least 1, as DrawScoreTable makes it, so the division is defined. Score 500 of best
  // 1000 gives 500 * 150 / 1000 = 75; a score of -10000 gives -1500 and clamps to -600.
  const __int128 h = static_cast<__int128>(score) * kGraphHeight / best;
  return static_cast<int>(std::clamp<__int128>(h, -4 * kGraphHeight, kGraphHeight));
}

void Line(int x1, int y1, int x2, int y2) {
  plat::DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2));
}

// The history graph, newest record on the right, and the pruning of the
// table's old records; then the pointer's scrolling at either end.
void DrawGraphAndPrune(ScoresList& list, int x, int width, int mode, int level, int flags, int64_t best) {
  const int W = VirtualWidth, B = VirtualHeight - 10;
  // The first table record met is drawn rightmost; GraphScroll shifts the whole row right so that
  // older records come into view.
  int column = W - 24 + GraphScroll;
  bool hasPrevious = false;
  int previousX = 0, previousY = 0;
  int n = 0;
  for (size_t i = 0; i < list.size();) {
    const std::shared_ptr<Scores> record = list[i];
    // Records of other tables are skipped and kept; n counts only this table's records, in list
    // order.
    if (!record || !InTable(*record, mode, level, flags)) {
      ++i;
      continue;
    }
    ++n;
    // A graph click kept in SelectionIndex picks the n-th record again on later frames, unless the
    // pointer has already chosen one this frame.
    if (n == SelectionIndex && !SelectedEntry) SelectedEntry = record;
    // Decided before drawing, so a pruned record is still drawn on the frame it goes.
    const bool remove = n > kKeptNewest && !InTopSlots(record.get());
    // Only points right of the panel's left edge are drawn, each 18 pixels left of the one before;
    // records further on are still counted and pruned.
    if (column > x + 1) {
      const int h = GraphHeight(record->Score, best);
      const int y = B - h;
      SetDrawColour(255 - h, 255, 80, 1);
      DrawBudgetedImage(IconsSmooth, column - 8, y - 8, 7, 1);
      if (hasPrevious) {
        SetDrawColour(255, 80 + h, 80, 1);
        Line(column, y, previousX, previousY);
      }
      SetDrawColour(0, 0, 0, 0.3f);
      Line(column - 9, B - kGraphHeight, column - 9, B - 1);
      hasPrevious = true;
      previousX = column;
      previousY = y;
      if (MouseInRect(column - 9, B - kGraphHeight, 19, kGraphHeight)) {
        SelectedEntry = record;
        if (plat::MouseDown(1)) SelectionIndex = n;
      }
      if (SelectedEntry == record) {
        SetDrawColour(255, 255, 255, 0.3f);
        FillRect(column - 9, B - kGraphHeight, 19, kGraphHeight);
      }
      column -= kColumnStep;
    }
    // Runs whether or not the point is drawn, so while the button is held, SelectionIndex follows
    // the selected record's count among the table's records.
    if (SelectedEntry == record && plat::MouseDown(1)) SelectionIndex = n;
    if (remove) {
      // Its replay goes with it.
      DeleteRecordReplay(*record, list);
      // i is not advanced, as the next record has moved into place i.
      list.erase(list.begin() + static_cast<long>(i));
    }
    else ++i;
  }
  // Holding the pointer over the strip near the graph's left end scrolls toward older records, and
  // over the right end back, 8 pixels a frame within 0 to 1000.
  if (MouseInRect(W - width - 32, B - kGraphHeight, 64, kGraphHeight) && GraphScroll < 1000) GraphScroll += 8;
  if (MouseInRect(W - 32, B - kGraphHeight, 62, kGraphHeight) && GraphScroll > 0) GraphScroll -= 8;
}

// Pads with zeros and keeps the last 12 characters: 4321 becomes "000000004321", and a longer
// number loses its leading digits.
std::string TwelveDigits(int64_t score) {
  const std::string digits = "000000000000" + std::to_string(score);
  return digits.substr(digits.size() - 12);
}

void DrawList(int x, int width) {
  const int B = VirtualHeight - 10;
  for (int p = 1; p <= kSlots; ++p) {
    const std::shared_ptr<Scores>& record = TopSlots[p];
    if (!record) continue;
    // Rows are 17 pixels apart, place 1 at the top.
    const int y = B - 579 + 17 * (p - 1);
    // Restores a list click from an earlier frame when neither the graph nor the pointer chose a
    // record.
    if (SelectionIndex == 1000 + p && !SelectedEntry) SelectedEntry = record;
    SetDrawColour(255, 255, 255, 1);
    if (MouseInRect(x + 9, y, width, 18)) {
      SelectedEntry = record;
      if (plat::MouseDown(1)) SelectionIndex = 1000 + p;
    }
    DrawTextAligned(x + 9, y, record->Name.substr(0, 24), 0, 0);
    DrawTextAligned(x + width + 1, y, TwelveDigits(record->Score), 2, 0);
    if (SelectedEntry == record) {
      SetDrawColour(255, 255, 255, 0.3f);
      FillRect(x + 9, y, width, 17);
    }
  }
}

// Bottom right of the details: "Watch [W]", which a click or W asks for,
// or why the record cannot be watched.
void DrawReplayLine(const Scores& record, int x, int width) {
  const int B = VirtualHeight - 10;
  const ReplayVerdict verdict = VerdictOf(record);
  const std::string text = VerdictText(verdict);
  const int right = x + width + 1, bottom = B - 583;
  if (verdict == ReplayVerdict::Checking) SetDrawColour(80, 80, 80);
  else SetDrawColour(verdict == ReplayVerdict::Watchable ? 0 : 120, 0, verdict == ReplayVerdict::Watchable ? 120 : 0);
  DrawTextAligned(right, bottom, text, 2, 2);
  if (verdict != ReplayVerdict::Watchable) return;
  const int w = plat::TextWidth(text), h = plat::TextHeight(text);
  const bool clicked = LeftClick && MouseInRect(right - w, bottom - h, w, h);
  // WatchKeyLatch holds W's state from the previous full frame, so holding W asks only once.
  const bool keyed = plat::KeyDown(kWatchKey) && !WatchKeyLatch;
  if (clicked || keyed) {
    // The request takes the shared pointer in LocalScores that owns this object; a record not in
    // LocalScores asks for nothing.
    for (const std::shared_ptr<Scores>& candidate : LocalScores)
      if (candidate.get() == &record) WatchRequest = candidate;
  }
}

void DrawDetails(const Scores& record, int x, int width) {
  const int B = VirtualHeight - 10;
  FillDetailsBox(x, width);
  plat::SetFont(FontSlots[1]);
  SetDrawColour(80, 80, 0, 1);
  // A name of any length (the file may hold one) stays inside the box.
  DrawTextAligned(x + 9, B - 715, FitText(record.Name, width - 12), 0, 0);
  SetDrawColour(0, 0, 80);
  DrawTextAligned(x + width + 1, B - 694, std::to_string(record.Score), 2, 0);
  // Digits in a face whose 1 and 0 never read as I and O.
  const int digits = DigitsFont != 0 ? DigitsFont : FontSlots[3];
  plat::SetFont(FontSlots[4]);
  // The size check keeps a shorter Best vector from being read past its end.
  if (record.Best.size() > 30 && record.Best[30] == 1) {
    SetDrawColour(0, 80, 0);
    DrawTextAligned(x + 9, B - 669, "Complete!", 0, 1);
  }
  plat::SetFont(digits);
  SetDrawColour(0, 0, 0);
  DrawTextAligned(x + 9, B - 583, TimestampDate(record.Timestamp) + ", " + TimestampTime(record.Timestamp), 0, 2);
  plat::SetFont(FontSlots[3]);
  if (GameKeepsReplays) DrawReplayLine(record, x, width);
  SetDrawScale(0.28f);
  SetDrawColour(255, 255, 255);
  for (int b = 1; b <= GameBadgesPerRow; ++b)
    if (record.Badges & (1 << (b - 1))) DrawBudgetedImage(BadgeImages, x + 11 + 20 * (b - 1), B - 629, b - 1, 1);
  SetDrawScale(1);
}
}  // namespace

ReplayVerdict VerdictOf(const Scores& record) {
  const RecordKey key = KeyOf(record);
  const auto known = Verdicts.find(key);
  // A settled verdict is returned without reading the replay again.
  if (known != Verdicts.end()) return known->second;
  // The check under way is for this record: it stays Checking until StepReplayCheck ends it.
  if (Check && CheckedRecord == key) return ReplayVerdict::Checking;
  // A look at any other uncached record drops the check under way, which starts over on its next
  // look.
  Check.reset();
  auto check = std::make_unique<RunCheck>();
  ReplayVerdict verdict = ReplayVerdict::Checking;
  switch (LoadRecordReplay(record, GameActionLetters, check->run)) {
    case ReplayState::Missing: verdict = ReplayVerdict::Missing; break;
    case ReplayState::Damaged: verdict = ReplayVerdict::Damaged; break;
    case ReplayState::Ready:
      // With no resimulator a readable replay cannot be checked and is judged damaged.
      if (!GameResimulator) verdict = ReplayVerdict::Damaged;
      break;
  }
  // Missing and damaged replays are settled at once and cached; only a replay to re-simulate
  // becomes the check under way.
  if (verdict != ReplayVerdict::Checking) {
    Verdicts[key] = verdict;
    return verdict;
  }
  CheckedRecord = key;
  Check = std::move(check);
  return verdict;
}

void StepReplayCheck() {
  if (!Check) return;
  const uint32_t start = plat::Millis();
  // At most 2000 / 250 = 8 steps a call, and fewer once 4 ms have passed; the step that crosses
  // the budget still finishes.
  for (size_t frames = 0; frames < kReplayCheckFrames && !Check->done; frames += kReplayCheckStep) {
    GameResimulator(*Check, kReplayCheckStep);
    if (plat::Millis() - start >= kReplayCheckBudgetMs) break;
  }
  if (!Check->done) return;
  // The record's score is taken from its key, as the record itself is not held.
  Verdicts[CheckedRecord] = VerdictOfCheck(std::get<1>(CheckedRecord), *Check);
  Check.reset();
}

const char* VerdictText(ReplayVerdict verdict) {
  switch (verdict) {
    case ReplayVerdict::Checking: return "Checking replay";
    case ReplayVerdict::Watchable: return "Watch [W]";
    case ReplayVerdict::Missing: return "Replay missing";
    case ReplayVerdict::Damaged: return "Replay damaged";
    case ReplayVerdict::Differs: return "Replay differs";
  }
  // Reached only for a value outside the five enumerators.
  return "";
}

void MakeScoreDisplay() {
  // Drops cached verdicts, so every replay is judged afresh.
  Verdicts.clear();
  Check.reset();
  WatchRequest = nullptr;
  WatchKeyLatch = 0;
  TopSlots.assign(kSlots + 1, nullptr);
  SelectedEntry = nullptr;
  SelectionIndex = 0;
  GraphScroll = 0;
}

void DrawScoreTable(ScoresList& list, int x, int width, int mode, int level, int flags, bool full) {
  // Rebuilt on every call, from the list before this frame's pruning.
  TopSlots.assign(kSlots + 1, nullptr);
  int64_t best = 0;
  for (const std::shared_ptr<Scores>& record : list) {
    if (!record || !InTable(*record, mode, level, flags)) continue;
    best = std::max(best, record->Score);
    PlaceRecord(record);
  }
  // No records, or none above zero, leaves best 0; 1 keeps GraphHeight's division defined.
  if (best == 0) best = 1;

  if (full) {
    const int W = VirtualWidth, B = VirtualHeight - 10;
    ResetDrawState();
    // Cleared every full frame; the graph and the list choose the record again.
    SelectedEntry = nullptr;
    SetDrawColour(0, 0, 0, 0.6f);
    FillRect(x + 7, B - 575, width + 2, 575);
    SetDrawColour(0, 0, 80);
    Line(x + 7, B - kGraphHeight, W - 8, B - kGraphHeight);
    // The graph runs before the list, so a graph click kept in SelectionIndex wins over a kept
    // list click.
    DrawGraphAndPrune(list, x, width, mode, level, flags, best);
  }
  plat::SetFont(FontSlots[3]);
  if (full) DrawList(x, width);
  if (full && SelectedEntry) {
    ResetDrawState();
    plat::SetFont(FontSlots[3]);
    DrawDetails(*SelectedEntry, x, width);
  }
  // After the details, so a check VerdictOf started this frame already gets its first slice.
  if (full && GameKeepsReplays) StepReplayCheck();
  // Read after the details, so DrawReplayLine compares W against the previous frame.
  if (full) WatchKeyLatch = plat::KeyDown(kWatchKey) ? 1 : 0;
  plat::SetFont(FontSlots[3]);
}

void FillDetailsBox(int x, int width) {
  SetDrawColour(255, 255, 255, 0.6f);
  FillRect(x + 3, VirtualHeight - 10 - 719, width, 140);
}
