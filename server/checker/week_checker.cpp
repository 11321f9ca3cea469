// pogwin-check-<week> SCORE LEVEL LIVES < replay
// pogwin-check-<week> --outcome < replay
// pogwin-check-<week> --game < replay
// The score server's proof of a record: re-simulates the replay text read
// from stdin through this week's own headless step and says whether it ends
// at the claimed score, level and lives. One line on stdout, and the exit
// code the server reads:
//   0 "Replay matches"
//   1 "Replay differs: ..." (re-simulated elsewhere)
//   2 "Replay damaged: ..." (not stored input of this game, or too large)
//   3 "Cannot re-simulate: ..." (this week has no headless step, or its files are missing)
//   4 usage
// A replay that ran is followed by a second line, "Game HEX": the SHA-256 of
// only what the re-simulation read (ReplayGameText: where it starts and the
// frames stepped), the server's one copy of one game whatever the replay's
// comments say. With --outcome it prints "SCORE LEVEL LIVES FRAMES" of the
// re-simulation instead, FRAMES the frames stepped (tools, tests and
// benchmarks); with --game only HEX.
// The server runs it with CPU, memory and output limits; it writes no file.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <sodium.h>

#include "app/game_words.h"
#include "app/program.h"
#include "display/engine_test.h"
#include "platform/files/text_lines.h"
#include "platform/platform.h"
#include "util/game_identity.h"
#include "util/input_script.h"

namespace {
enum Verdict { kMatches = 0, kDiffers = 1, kDamaged = 2, kCannot = 3, kUsage = 4 };

bool ReadNumber(const char* text, long long& value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text, &end, 10);
  return errno == 0 && *end == '\0' && value >= 0;
}

// stdin whole, up to limit bytes: false when there is more.
bool ReadStdin(size_t limit, std::string& text) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(0, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (text.size() + static_cast<size_t>(got) > limit) return false;
    text.append(buffer, static_cast<size_t>(got));
  }
}

int Say(Verdict verdict, const std::string& line, const std::string& game = "") {
  std::printf("%s\n", line.c_str());
  if (!game.empty()) std::printf("Game %s\n", game.c_str());
  std::fflush(stdout);
  return verdict;
}

std::string GameHash(const RunCheck& check) {
  static const bool ready = sodium_init() >= 0;   // picks the fastest code; SHA-256 works either way
  (void)ready;
  const std::string text = ReplayGameText(check.run, check.stepped);
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  char hex[2 * crypto_hash_sha256_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}
}  // namespace

int main(int argc, char** argv) {
  const bool outcomeOnly = argc == 2 && std::string(argv[1]) == "--outcome";
  const bool gameOnly = argc == 2 && std::string(argv[1]) == "--game";
  long long score = 0, level = 0, lives = 0;
  if (!outcomeOnly && !gameOnly &&
      (argc != 4 || !ReadNumber(argv[1], score) || !ReadNumber(argv[2], level) || !ReadNumber(argv[3], lives))) {
    std::fprintf(stderr, "usage: %s SCORE LEVEL LIVES < replay\n       %s --outcome < replay\n       %s --game < replay\n",
                 argv[0], argv[0], argv[0]);
    return kUsage;
  }

  // The game hands over its constants (its letters, its step) as at start-up.
  plat::TestMode mode;
  mode.enabled = true;
  if (!plat::Init(&mode)) return Say(kCannot, "Cannot re-simulate: the platform did not start");
  MakeProgramTables();
  if (!GameResimulator) return Say(kCannot, "Cannot re-simulate: this week has no headless step");

  std::string text;
  if (!ReadStdin(MaxScriptFileBytes(GameActionLetters), text))
    return Say(kDamaged, "Replay damaged: larger than the longest game");
  InputScript run;
  std::string error;
  if (!ReadInputScript(plat::SplitLines(text), GameActionLetters, run, error))
    return Say(kDamaged, "Replay damaged: " + error);

  // The game's images, loaded as a display set-up loads them, on SDL's dummy
  // video; the engine self-test measures nothing here.
  KeepEngineTestResults = true;
  if (!plat::OpenDisplay(640, 480, 0, 60)) return Say(kCannot, "Cannot re-simulate: no display");
  if (!plat::ChangeDir(FilesFolder() + GameFolder()))
    return Say(kCannot, "Cannot re-simulate: Files/" + GameFolder() + " is missing");
  if (GameAssetLoader) GameAssetLoader();
  // A word game's rounds are dealt from the word list, as at start-up.
  LoadGameWords();
  if (!GameCannotStart().empty()) return Say(kCannot, "Cannot re-simulate: " + GameCannotStart());

  // As ResimulateRun steps it, keeping the count of frames stepped.
  RunCheck check;
  check.run = std::move(run);
  for (size_t slice = 0; !check.done && slice <= check.run.frames.size(); ++slice)
    GameResimulator(check, MaxScriptFrames);
  if (!check.ran) return Say(kDamaged, "Replay damaged: the game cannot start it");
  const RunOutcome& outcome = check.outcome;
  const std::string reached = std::to_string(outcome.score) + " " + std::to_string(outcome.level) + " " +
                              std::to_string(outcome.lives) + " " + std::to_string(check.stepped);
  if (outcomeOnly) return Say(kMatches, reached);
  const std::string game = GameHash(check);
  if (gameOnly) return Say(kMatches, game);
  if (outcome.score == score && outcome.level == level && outcome.lives == lives)
    return Say(kMatches, "Replay matches", game);
  return Say(kDiffers,
             "Replay differs: re-simulated to " + std::to_string(outcome.score) + " points, level " +
                 std::to_string(outcome.level) + ", " + std::to_string(outcome.lives) + " lives",
             game);
}
