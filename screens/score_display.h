// The score table as the title's Hiscore page shows it: the best 25 of one
// table, the history graph of its records from newest to oldest, and a
// details box for the record under the pointer or last clicked.
#pragma once

#include <cstdint>

#include <memory>
#include <vector>

#include "scores/scores.h"

// ---- whole run, kept between frames
extern std::vector<std::shared_ptr<Scores>> TopSlots;   // 26 entries, slots 1-25 best first
extern std::shared_ptr<Scores> SelectedEntry;           // the record whose details are drawn this frame
// 0 none; 1..N the N-th newest record of the table (clicked in the graph);
// 1000 + p the record at place p of the list. The front end clears it after every game.
extern int SelectionIndex;
extern int GraphScroll;   // 0-1000: the graph's scroll in pixels; cleared after every game
// The record whose replay the details' "Watch" asked for (its key W, or a
// click on it); the title plays it and clears this.
extern std::shared_ptr<Scores> WatchRequest;
extern int WatchKeyLatch;   // W asks again only after it was released; set after a replay or demo

// What the details say of a record's replay: it is being checked, it can
// be watched, or it is missing, cannot be read, or re-simulated ends with
// another score than the record's (a hand-edited score shows as such).
enum class ReplayVerdict { Checking, Watchable, Missing, Damaged, Differs };
// Worked out once per record and kept. A first look reads the replay (a file
// the reader refuses costs little: it stops at what it cannot read) and,
// when it reads, starts its re-simulation, which StepReplayCheck runs a
// slice a frame: Checking until then. One record is checked at a time: a
// look at another drops the check under way.
ReplayVerdict VerdictOf(const Scores& record);
// Runs the check under way a slice further: at most kReplayCheckFrames
// frames of play, in steps of kReplayCheckStep, and no further step once
// kReplayCheckBudgetMs have gone, so a slow machine checks for longer
// rather than showing a slower page. DrawScoreTable calls it once a frame.
inline constexpr size_t kReplayCheckFrames = 2000;
inline constexpr size_t kReplayCheckStep = 250;
inline constexpr uint32_t kReplayCheckBudgetMs = 4;
void StepReplayCheck();
// The details' words for a verdict: "Watch [W]", "Replay missing", ...
const char* VerdictText(ReplayVerdict verdict);

// Empty slots, nothing selected, no scroll.
void MakeScoreDisplay();

// The key that watches the replay of the record whose details show: W.
constexpr int kWatchKey = 87;
// The light box over the panel that a record's details (or, on the World
// page, its heading) stand in, at panel x and width.
void FillDetailsBox(int x, int width);

// Ranks the records of the table (level, mode, flags) into TopSlots. With
// full set it also draws the page at panel x and width (canvas pixels),
// lets the pointer pick a record and scroll the graph, and removes from the
// list the table's records older than its 50 newest that are not in its
// best 25. Leaves font slot 3 selected.
void DrawScoreTable(ScoresList& list, int x, int width, int mode, int level, int flags, bool full);
