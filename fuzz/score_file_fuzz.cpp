// Feeds arbitrary bytes to LoadScores as the contents of nuscores.dat and
// checks that every record it keeps survives a save and a second load.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz/platform_stub.h"
#include "util/game_identity.h"
#include "platform/files/text_lines.h"
#include "scores/score_table.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "util/fields.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

using Key = std::tuple<int64_t, int64_t, int32_t, std::string, std::vector<int32_t>, int32_t, int32_t, int32_t, int32_t>;

std::vector<Key> Records() {
  std::vector<Key> keys;
  for (const auto& r : LocalScores)
    keys.emplace_back(r->Score, r->Timestamp, r->Badges, r->Name, r->Best, r->Level, r->GameMode, r->GameFlags, r->Quit);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// What a loaded record can hold: a trimmed name without the separator, 31
// values, and no negative number but the one that has no positive twin.
void CheckLoaded() {
  for (const auto& r : LocalScores) {
    Check(r != nullptr);
    Check(r->Best.size() == 31 && r->Best[0] == 0);
    Check(r->Name.find('|') == std::string::npos);
    Check(Trim(r->Name) == r->Name);
    for (int32_t v : {r->Badges, r->Level, r->GameMode, r->GameFlags, r->Quit}) Check(v >= 0 || v == INT32_MIN);
    for (int32_t v : r->Best) Check(v >= 0 || v == INT32_MIN);
  }
  for (size_t i = 1; i < LocalScores.size(); ++i) Check(LocalScores[i - 1] != LocalScores[i]);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Loads the file, saves it and loads what was saved: the same records, the
// same account, and the first saved record names the player.
void RoundTrip(const std::string& bytes) {
  MakeScoreTables();
  SetStubFile(bytes);
  LoadScores();
  CheckLoaded();
  const std::vector<Key> loaded = Records();
  const std::string user = OnlineUser, password = OnlinePassword;

  Check(SaveScores().ok);
  const std::vector<std::string> written = StubWrittenLines();
  Check(written.size() == loaded.size() + 1);
  for (const std::string& line : written) Check(line.find_first_not_of("0123456789ABCDEF") == std::string::npos);

  MakeScoreTables();
  SetStubFile(Joined(written));
  LoadScores();
  CheckLoaded();
  Check(Records() == loaded);
  // The reader trims the account line before parting it, so blanks that
  // ended the password come back only while a field followed it.
  const std::string account = user + "|" + password;
  Check(OnlineUser == GetField(account, "|", 1) && OnlinePassword == GetField(account, "|", 2));
  if (!LocalScores.empty()) Check(PlayerName == ReadRecordLine(Unscramble(written[1], ""))->Name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Any game will do: the round trip must hold under every key.
  static const bool keyMade = (HostGame({.week = 264, .name = "Fuzz", .shortName = "Fz",
                                         .title = "Fuzzing for Records", .key = "K3Y9FZ2Q",
                                         .actionLetters = "LRZJ"}),
                               DeriveScrambleKey(), true);
  (void)keyMade;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The bytes as a file, whose lines rarely verify once mutated ...
  RoundTrip(bytes);
  // ... and the same lines sealed as the program would have written them,
  // so the record reader meets every kind of content.
  std::string sealed;
  bool account = true;
  for (const std::string& line : plat::SplitLines(bytes)) {
    sealed += (account ? Scramble(line, GameKey) : line.size() > 2 ? Scramble(line, "") : line) + "\r\n";
    account = false;
  }
  RoundTrip(sealed);
  return 0;
}
