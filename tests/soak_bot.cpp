// A bot that plays the real program in test mode (virtual clock, scripted
// input) for a given number of simulated minutes: games with pauses and
// screenshots, games quit from the pause menu, name entries, and "Apply" from
// the title and from inside the pause menu. It prints the process's resident
// memory every simulated minute and how much it grew after the warm-up, and
// fails when the program ends early, hangs, or did nothing of the above.
// Built with the sanitizers it is a hunt for memory faults along the way.
//
//   soak_bot MINUTES
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "display/frame.h"
#include "game.h"
#include "game_state.h"
#include "platform/input/key_codes.h"
#include "scores/scores.h"
#include "screens/settings_panel.h"
#include "tests/harness.h"

namespace {
constexpr int kMouseLeft = 1;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// What the bot is doing; each step lasts until its frame or its state is reached.
enum class Step { Title, StartGame, Playing, Paused, NameEntry, Settings, Quitting };

struct Bot {
  harness::Player player;   // its finisher ends the farewell
  Step step = Step::Title;
  int stepFrame = 0;        // frame the step began
  int cycle = 0;            // games begun
  uint32_t startMs = 0, endMs = 0, nextSampleMs = 0;
  std::vector<long> residentKb;   // one a simulated minute
  int games = 0, pauses = 0, quits = 0, screenshots = 0, names = 0, applies = 0, pauseApplies = 0;
  unsigned rng = 12345;

  int Random(int n) {
    rng = rng * 1103515245u + 12345u;
    return static_cast<int>((rng >> 16) % static_cast<unsigned>(n));
  }
  void Release() {
    for (int key : {vk::Left, vk::Right, vk::Up, vk::Down, vk::Z, vk::X, vk::Space, vk::Escape, vk::Tab, vk::F11,
                    vk::Enter})
      plat::TestSetKey(key, false);
    plat::TestSetMouseButton(kMouseLeft, false);
  }
  void Go(Step next, int frame) {
    Release();
    step = next;
    stepFrame = frame;
  }

  int lastFrame = -1;

  void Tick(int frame) {
    player.Step(frame);
    // The script runs at every input pump, several a frame: counts go by frames.
    const bool newFrame = frame != lastFrame;
    lastFrame = frame;
    const uint32_t now = plat::Millis();
    if (startMs == 0) startMs = nextSampleMs = now;
    if (now >= nextSampleMs) {
      residentKb.push_back(ResidentKb());
      nextSampleMs += 60 * 1000;
      // As it goes, so a long run shows its progress.
      std::printf("minute %zu: %.1f MB resident\n", residentKb.size() - 1, residentKb.back() / 1024.0);
      std::fflush(stdout);
    }
    const int at = frame - stepFrame;
    switch (step) {
      case Step::Title:
        if (now >= endMs) {
          Go(Step::Quitting, frame);
        } else if (at == 30) {
          // Every third game is preceded by an Apply from the title.
          Go(cycle % 3 == 2 ? Step::Settings : Step::StartGame, frame);
        }
        break;
      case Step::Settings:
        // Tab, the pointer on "Apply", a click; Apply closes the panel.
        plat::TestSetKey(vk::Tab, at >= 2 && at < 4);
        if (at == 20) plat::TestSetMouse(26, 288);
        plat::TestSetMouseButton(kMouseLeft, at >= 30 && at < 32);
        if (at == 32 && newFrame) applies += 1;
        if (at >= 60 && SettingsPanelOpen == 0) Go(Step::StartGame, frame);
        if (at > 600) Go(Step::StartGame, frame);
        break;
      case Step::StartGame:
        // Pressed again now and then, as a player would when the title
        // had not yet taken the first press.
        plat::TestSetKey(vk::Z, at % 120 >= 2 && at % 120 < 6);
        if (PauseState == 1) {
          cycle += 1;
          games += 1;
          Go(Step::Playing, frame);
        }
        if (at > 600) Go(Step::Title, frame);
        break;
      case Step::Playing: {
        if (GameState != 0 || PauseState == 0) {
          Go(Step::NameEntry, frame);
          break;
        }
        // Wander: runs left and right, jumps, now and then a screenshot.
        if (at % 40 == 0) {
          const int move = Random(4);
          plat::TestSetKey(vk::Right, move == 0 || move == 2);
          plat::TestSetKey(vk::Left, move == 1);
          plat::TestSetKey(vk::Z, move == 2);
        }
        plat::TestSetKey(vk::X, at % 25 < 3);
        plat::TestSetKey(vk::F11, at == 300 && cycle % 4 == 1);
        if (at == 301 && cycle % 4 == 1 && newFrame) screenshots += 1;
        // A pause after 20 s, and another later that quits.
        plat::TestSetKey(vk::Escape, (at >= 1200 && at < 1203) || (at >= 1500 && at < 1503));
        if (PauseState == 2) {
          pauses += 1;
          Go(Step::Paused, frame);
        }
        break;
      }
      case Step::Paused: {
        const bool quit = frame - stepFrame > 0 && pauses % 2 == 0;
        // Some pauses take an Apply inside the menu first.
        const bool apply = pauses % 3 == 1;
        if (apply) {
          plat::TestSetKey(vk::Tab, at >= 10 && at < 12);
          if (at == 20) plat::TestSetMouse(26, 288);
          plat::TestSetMouseButton(kMouseLeft, at >= 30 && at < 32);
          if (at == 32 && newFrame) pauseApplies += 1;
        }
        const int choose = apply ? 90 : 20;
        if (quit) plat::TestSetKey(vk::Down, at >= choose && at < choose + 2);
        plat::TestSetKey(vk::Space, at >= choose + 6 && at < choose + 8);
        if (PauseState != 2 && at > 2) {
          if (quit) quits += 1;
          Go(PauseState == 1 ? Step::Playing : Step::NameEntry, frame);
          // Back in play: go on from where the pause began.
          if (step == Step::Playing) stepFrame = frame - (quit ? 1500 : 1210);
        }
        if (at > 2000) Go(Step::Quitting, frame);
        break;
      }
      case Step::NameEntry:
        // Type a name, then Return; the title follows.
        if (at >= 20 && at < 23 && newFrame) plat::TestTypeChar('A' + Random(26));
        plat::TestSetKey(vk::Enter, at == 40);
        if (at == 41 && newFrame) names += 1;
        if (at >= 60) Go(Step::Title, frame);
        break;
      case Step::Quitting:
        plat::TestSetKey(vk::Escape, at % 60 >= 2 && at % 60 < 5);
        break;
    }
  }
};
}  // namespace

int main(int argc, char** argv) {
  const int minutes = argc > 1 ? std::atoi(argv[1]) : 2;
  if (minutes < 1) {
    std::fprintf(stderr, "usage: soak_bot MINUTES\n");
    return 2;
  }
  harness::Run run(harness::MakeProgramFolder());
  // A 640 x 480 window: the same canvas and the same code, a quarter of the
  // pixels for the software renderer to fill, so the simulated hour runs faster.
  run.mode.modes = {{640, 480, 32, 60}, {800, 600, 32, 60}};
  harness::WriteFile(run.Files() + "Setup.ini", "[Graphics]\r\nWidth=640\r\nHeight=480\r\n");
  run.virtualLimitMs = static_cast<uint32_t>(minutes + 5) * 60 * 1000;
  Bot bot;
  bot.endMs = 100000 + static_cast<uint32_t>(minutes) * 60 * 1000;
  harness::SetScript(run.mode, [&](int frame) { bot.Tick(frame); });
  const bool ended = run.Start();

  std::printf("simulated minutes: %d\n", minutes);
  std::printf("games %d, pauses %d, quit from the pause %d, screenshots %d, names entered %d, "
              "Applies from the title %d and in the pause %d\n",
              bot.games, bot.pauses, bot.quits, bot.screenshots, bot.names, bot.applies, bot.pauseApplies);
  std::printf("resident memory by simulated minute (MB):");
  for (long kb : bot.residentKb) std::printf(" %.1f", kb / 1024.0);
  std::printf("\n");
  // The first quarter (at least a minute) is the warm-up: fonts first
  // drawn, every effect first played, the heap settling.
  const size_t warm = std::max<size_t>(1, bot.residentKb.size() / 4);
  long growth = 0;
  if (bot.residentKb.size() > warm) growth = bot.residentKb.back() - bot.residentKb[warm];
  std::printf("after the warm-up (minute %zu) resident memory grew %.1f MB\n", warm, growth / 1024.0);

  bool ok = true;
  if (!ended || run.exitCode != 0) {
    std::printf("FAIL: the program did not end through its farewell (exit code %d%s) in step %d\n", run.exitCode,
                run.overran ? ", overran its time" : "", static_cast<int>(bot.step));
    // Where it stood: the end of its log.
    const std::vector<std::string> log = run.Log();
    for (size_t i = log.size() > 20 ? log.size() - 20 : 0; i < log.size(); ++i) std::printf("  | %s\n", log[i].c_str());
    ok = false;
  }
  if (bot.games < 1 || bot.quits < 1 || bot.names < 1 || bot.applies + bot.pauseApplies < 1) {
    std::printf("FAIL: the bot did not get through a whole cycle\n");
    ok = false;
  }
  std::printf("%s\n", ok ? "1 passed, 0 failed" : "0 passed, 1 failed");
  return ok ? 0 : 1;
}
