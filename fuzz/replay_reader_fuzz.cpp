// Feeds arbitrary bytes to the replay reader as a record's replay file and
// checks what it accepts: bounded, only the game's letters, and the same
// frames and notes after being saved and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/platform_stub.h"
#include "scores/replay_file.h"
#include "scores/score_table.h"
#include "util/game_identity.h"
#include "util/input_script.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

void RoundTrip(const std::string& bytes) {
  Scores record;
  record.Timestamp = 64632686400;
  record.Score = 1200;
  record.Name = "Ann";
  SetStubFile(bytes);
  InputScript run;
  const ReplayState state = LoadRecordReplay(record, GameActionLetters, run);
  Check(state != ReplayState::Missing);   // the stub always has a file
  if (state == ReplayState::Damaged) return;
  Check(run.frames.size() <= MaxScriptFrames);
  for (uint32_t mask : run.frames) Check(mask < (1u << GameActionLetters.size()));

  Check(SaveRecordReplay(record, run));
  std::string written;
  for (const std::string& line : StubWrittenLines()) written += line + "\r\n";
  SetStubFile(written);
  InputScript back;
  Check(LoadRecordReplay(record, GameActionLetters, back) == ReplayState::Ready);
  Check(back.frames == run.frames);
  Check(ScriptNote(back, "Score") == "1200" && ScriptNote(back, "Name") == "Ann");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool hosted = (HostGame({.week = 264, .name = "Fuzz", .shortName = "Fz",
                                        .title = "Fuzzing for Replays", .key = "K3Y9FZ2Q",
                                        .actionLetters = "LRZJ"}),
                              true);
  (void)hosted;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RoundTrip(bytes);
  // The same bytes after the notes a replay of this record must carry, so
  // mutations reach the frames as well as the notes.
  RoundTrip("# Timestamp: 64632686400\n" + bytes);
  return 0;
}
