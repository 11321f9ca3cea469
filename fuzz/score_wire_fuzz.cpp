// Feeds arbitrary bytes to the world table client's readers: the score
// server's answers (a table, a token, a rank, an error) and the record line
// of an outbox file, which a crash or a full disk can damage. Nothing may
// crash or grow past its bound, and a record that reads is written and read
// again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "online/wire.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<WorldRecord> records;
  if (ReadTable(bytes, 25, records)) Check(records.size() <= 25);
  else Check(records.empty());
  TokenOf(bytes);
  RankOf(bytes);
  ErrorOf(bytes);
  PathEscape(bytes);

  Submission read;
  if (ReadRecordJson(bytes, read)) {
    Submission again;
    Check(ReadRecordJson(RecordJson(read), again));
    Check(again.name == read.name && again.score == read.score && again.level == read.level &&
          again.lives == read.lives && again.timestamp == read.timestamp);
    Check(!SubmissionBody(read).empty());
  }
  return 0;
}
