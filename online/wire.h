// The score server's messages as JSON text, both ways. Names are Latin-1 in
// the game and UTF-8 on the wire. Every reader takes any text: what does not
// read is false (or empty), never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A record as the server lists it.
struct WorldRecord {
  int rank = 0;
  long long id = 0;
  std::string name;
  long long score = 0;
  int level = 0;
  int64_t timestamp = 0;   // calendar seconds, as the score file keeps them
  std::string replay;      // the path of its replay on the server
};

// What a finished game sends: the record's fields and its replay's text.
struct Submission {
  std::string name;
  long long score = 0;
  int level = 0;
  int lives = 0;
  int64_t timestamp = 0;
  std::string replay;      // the whole stored-input text, lines ending "\n"
};

std::string AccountBody(const std::string& name, const std::string& secret);
// {"record": {...}, "replay": "..."}
std::string SubmissionBody(const Submission& submission);
// The record part alone, one line (the outbox keeps it), and back.
std::string RecordJson(const Submission& submission);
bool ReadRecordJson(const std::string& text, Submission& submission);

// {"token": ...} from a session's answer; empty when there is none.
std::string TokenOf(const std::string& body);
// {"rank": N} from a submission's answer; 0 when there is none.
int RankOf(const std::string& body);
// {"error": "..."} of an error answer; empty when there is none.
std::string ErrorOf(const std::string& body);
// {"scores": [...]} of a table's answer, at most `most` records; false when
// the body is no such list.
bool ReadTable(const std::string& body, size_t most, std::vector<WorldRecord>& records);
// A (Latin-1) text for a URL path segment, as UTF-8: every byte but [A-Za-z0-9-._~] as %XX.
std::string PathEscape(const std::string& text);
