// Feeds arbitrary bytes to the score server's body readers (an account or a
// session's credentials, a submission) as a request's body, and checks that
// what they accept keeps every rule a later step relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/request_readers.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace scores_server;
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::string error;

  Credentials credentials;
  if (ReadCredentials(body, credentials, error)) {
    Check(AccountNameValid(credentials.name) && SecretValid(credentials.secret));
    Check(JsonDepthWithin(body, 2));
  } else {
    Check(!error.empty());
  }

  error.clear();
  Submission submission;
  if (ReadSubmission(body, submission, error)) {
    Check(RecordNameValid(submission.name) && TimestampValid(submission.timestamp));
    Check(submission.name.find('|') == std::string::npos && submission.name.find('\0') == std::string::npos);
    Check(submission.score >= 0 && submission.score <= kMaxScore);
    Check(submission.level >= 0 && submission.level <= kMaxLevelOrLives);
    Check(submission.lives >= 0 && submission.lives <= kMaxLevelOrLives);
    Check(!submission.replay.empty());
  } else {
    Check(!error.empty());
  }
  return 0;
}
