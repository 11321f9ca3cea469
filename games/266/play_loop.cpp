// One round: its frames through the framework's frame routine, then its end
// screen and the score record with the round's replay. The same frame step
// plays a stored run back, its recorded keys in place of the keyboard.
#include <algorithm>
#include <deque>

#include "audio/music.h"
#include "audio/sfx.h"
#include "display/display_setup.h"
#include "display/draw_helpers.h"
#include "display/frame.h"
#include "display/notices.h"
#include "game.h"
#include "platform/input/key_codes.h"
#include "platform/platform.h"
#include "round_draw.h"
#include "round_rules.h"
#include "screens/finished_game.h"
#include "stored_runs.h"
#include "util/debug_log.h"
#include "words/word_service.h"

namespace {
// Keys typed faster than frames wait their turn: one a frame, so a replay
// holds them in the order they were typed.
std::deque<uint32_t> Typed;

uint32_t ReadPressed() {
  for (int c = plat::GetTypedChar(); c != 0; c = plat::GetTypedChar()) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c >= 'a' && c <= 'z') Typed.push_back(1u << (c - 'a'));
  }
  for (int n = plat::KeyHit(vk::Backspace); n > 0; --n) Typed.push_back(kBackBit);
  for (int n = plat::KeyHit(vk::Enter); n > 0; --n) Typed.push_back(kSendBit);
  if (Typed.empty()) return 0;
  const uint32_t pressed = Typed.front();
  Typed.pop_front();
  return pressed;
}

// Scores, sounds and shows what the rules did this frame.
void AnswerEvents(const std::vector<RoundEvent>& events) {
  for (const RoundEvent& e : events) {
    switch (e.kind) {
      case EventKind::Arrive: PlaySfx(1, 1, 0.5f, 0); break;
      case EventKind::Take: PlaySfx(1, 1.3f + 0.05f * static_cast<float>(Spelling.size()), 0.6f, 0); break;
      case EventKind::Back: PlaySfx(1, 0.8f, 0.5f, 0); break;
      case EventKind::NotOnRack: PlaySfx(3, 1.4f, 0.4f, 0); break;
      case EventKind::Word:
        AddScorePopup(e.points, VirtualWidth / 2, VirtualHeight / 2 + 20, 140, 255, 150);
        PlaySfx(2, 1 + 0.05f * static_cast<float>(e.text.size()), 1, 0);
        break;
      case EventKind::NotAWord:
      case EventKind::Again:
      case EventKind::TooShort: PlaySfx(3, 1, 0.8f, 0); break;
      case EventKind::Lost: PlaySfx(4, 1, 0.8f, 0); break;
      case EventKind::End: PlaySfx(5, 1, 1, 0); break;
    }
  }
}

bool GoOnPressed() { return plat::KeyDown(vk::Enter) || plat::KeyDown(vk::Space) || plat::MouseDown(1); }

// The end of a round the clock ended: "Time!" with the round's words,
// until a key goes on. A round quit from the pause menu goes straight on.
void ShowRoundEnd() {
  PauseState = 0;   // Escape opens no pause menu over the end
  const uint32_t start = plat::Millis();
  bool released = false;
  for (;;) {
    const uint32_t shown = plat::Millis() - start;
    BeginFrame(1);
    DrawRound();
    SetDrawColour(0, 0, 0, 0.85f);
    plat::DrawRect(0, 0, static_cast<float>(VirtualWidth), static_cast<float>(VirtualHeight));
    const int cy = VirtualHeight / 2;
    {
      DrawRoundHeading("Time!", cy - 180);
      SelectFont(2, 5);
      SetDrawColour(255, 255, 255, 1);
      DrawTextAligned(VirtualWidth / 2, cy - 80,
                      std::to_string(WordsMade.size()) + (WordsMade.size() == 1 ? " word made" : " words made") +
                          (LettersLost ? ", " + std::to_string(LettersLost) + " letters lost" : ", no letter lost"),
                      1, 1);
      if (!BestWord.empty()) DrawTextAligned(VirtualWidth / 2, cy - 30, "Longest : " + BestWord, 1, 1);
      SelectFont(1, 7);
      SetDrawColour(255, 240, 140, 1);
      DrawTextAligned(VirtualWidth / 2, cy + 60, "Score : " + std::to_string(CurrentScore), 1, 1);
      if (shown >= 1500) {
        SelectFont(2, 5);
        SetDrawColour(200, 220, 255, 1);
        DrawTextAligned(VirtualWidth / 2, cy + 170, "Press Return to go on", 1, 1);
      }
    }
    ResetDrawState();
    const bool held = GoOnPressed();
    released = released || !held;
    EndFrame(0);
    if (shown >= 1500 && released && held) break;
  }
}

bool PlaybackStopped = false;
}  // namespace

void PlayGame() {
  if (words::Words() == nullptr) {
    ShowNotice("Can't start the game: no word list");
    return;
  }
  StartRound(plat::Millis() * 2654435761u + 1);
  RecordedFrames.clear();
  Typed.clear();
  while (plat::GetTypedChar() != 0) {
  }
  plat::FlushKeys();
  DebugLog("Round Begins");
  StartMusic("night.song", RoundSeed);
  while (RoundState == RoundEnd::None) {
    SetMusicMood(static_cast<float>(RoundFrame) / kRoundFrames);
    BeginFrame(1);
    const uint32_t pressed = ReadPressed();
    RecordRoundFrame(pressed);
    AnswerEvents(StepRound(pressed));
    DrawRound();
    // The frame end shows the pop-ups (which add the points), paces the
    // frame and opens the pause menu on Escape; 99 is its "Quit".
    if (EndFrame(0) == 99) RoundState = RoundEnd::Quit;
  }
  const char* how = RoundState == RoundEnd::Time ? "time" : "quit";
  DebugLog(std::string("Round Ends : ") + how);
  if (RoundState == RoundEnd::Time) ShowRoundEnd();
  PauseState = 0;   // the game is over: no pause menu over the name entry

  CurrentBadges = RoundBadges(CurrentScore);
  CurrentBest[1] = static_cast<int>(WordsMade.size());
  CurrentBest[2] = static_cast<int>(BestWord.size());
  CurrentBest[3] = LettersLost;
  DebugLog("Round Over : " + std::to_string(CurrentScore) + " points, " + std::to_string(WordsMade.size()) +
           " words, " + how);
  RecordFinishedGame(RoundState == RoundEnd::Quit ? 1 : 0, RecordedRun());
  StartMusic("title.song", 0);
}

void PlayStoredRun(const InputScript& run, const PlaybackHooks& hooks) {
  const std::string seed = ScriptNote(run, "Seed");
  if (words::Words() == nullptr || seed.empty() || seed.find_first_not_of("0123456789") != std::string::npos ||
      seed.size() > 19)
    return;
  // The framework's values of a game in progress stay as they were.
  const int score = CurrentScore, badges = CurrentBadges;
  const std::vector<int> best = CurrentBest;
  StartRound(std::strtoull(seed.c_str(), nullptr, 10));
  PlaybackStopped = false;
  for (size_t f = 0; f < run.frames.size() && RoundState == RoundEnd::None && !PlaybackStopped; ++f) {
    BeginFrame(1);
    AnswerEvents(StepRound(run.frames[f]));
    DrawRound();
    if (hooks.drawOver) hooks.drawOver();
    EndFrame(0);
    if (hooks.stop && hooks.stop()) PlaybackStopped = true;
  }
  CurrentScore = score, CurrentBadges = badges, CurrentBest = best;
}

bool NextDemo(InputScript&) { return false; }
