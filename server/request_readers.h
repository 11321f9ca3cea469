// What the score server reads from a request's body: the JSON of each
// endpoint, checked field by field before anything else looks at it. Pure
// functions of the bytes, so the fuzz targets call them as the server does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace scores_server {

// Longest record name, in characters: what the score table shows of a name.
inline constexpr size_t kMaxRecordName = 24;
inline constexpr long long kMaxScore = 1000000000000LL;
inline constexpr long long kMaxLevelOrLives = 1000000;
// Bodies of the account and session requests.
inline constexpr size_t kMaxSmallBody = 4096;
// A submission: the longest replay a game writes (a line per frame for four
// hours of play, with room for its notes), each line end escaped in the
// JSON, and room for the record.
size_t MaxSubmissionBody();

struct Credentials {
  std::string name;
  std::string secret;
};

struct Submission {
  std::string name;        // the record's name, UTF-8
  long long score = 0;
  long long level = 0;
  long long lives = 0;
  std::string timestamp;
  std::string replay;      // the .keys text
};

// false with error set (a text a person can read) when the body is not JSON,
// nests deeper than the request has, or a field is missing, of another type
// or out of its range.
bool ReadCredentials(const std::string& body, Credentials& out, std::string& error);
bool ReadSubmission(const std::string& body, Submission& out, std::string& error);

// Account names the game makes: [a-z0-9_-]{3,40}.
bool AccountNameValid(const std::string& name);
// Secrets: [A-Za-z0-9]{22,128} (at least 128 bits in the game's alphabet).
bool SecretValid(const std::string& secret);
// A record's name: 1..kMaxRecordName characters of UTF-8, each one the name
// entry takes (code 32..255 but '|').
bool RecordNameValid(const std::string& name);
// The timestamp text: 1..32 printable ASCII characters but '|'.
bool TimestampValid(const std::string& text);
// Whether the JSON text nests at most `limit` arrays/objects deep (strings
// skipped), so no body costs the parser more than its shape allows.
bool JsonDepthWithin(const std::string& text, int limit);

}  // namespace scores_server
