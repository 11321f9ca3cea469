/*
 * Turns request bodies into Credentials and Submission values, stopping at the first problem with
 * a message in error. Each body is first checked for nesting depth by a bracket count, then parsed
 * as a JSON object without exceptions; fields are taken by type and range, then the text fields
 * pass the character rules below. MaxSubmissionBody computes a largest submission size from the
 * script frame limit.
 */
#include "server/request_readers.h"

#include <nlohmann/json.hpp>

#include "util/input_script.h"

namespace scores_server {
namespace {
using nlohmann::json;

// Every body of the API is an object of objects at most.
constexpr int kMaxDepth = 2;

bool ParseObject(const std::string& body, json& value, std::string& error) {
  // The depth count runs before the parse, so a body nested deeper than any API body is refused
  // without building its tree; the parse's false disables exceptions, and a bad body comes back
  // discarded.
  if (!JsonDepthWithin(body, kMaxDepth)) {
    error = "The body is not the JSON this request takes";
    return false;
  }
  value = json::parse(body, nullptr, false);
  if (value.is_discarded() || !value.is_object()) {
    error = "The body is not a JSON object";
    return false;
  }
  return true;
}

bool TakeString(const json& object, const char* key, std::string& out, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    error = std::string("\"") + key + "\" must be a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool TakeInteger(const json& object, const char* key, long long limit, long long& out, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end() || !(it->is_number_integer() || it->is_number_unsigned())) {
    error = std::string("\"") + key + "\" must be a whole number";
    return false;
  }
  // A non-negative value may arrive signed or unsigned; both forms are held to 0..limit, so the
  // get<long long> below cannot overflow. With limit 99, both 100 and -1 are out of range.
  if (it->is_number_unsigned() ? it->get<unsigned long long>() > static_cast<unsigned long long>(limit)
                               : (it->get<long long>() < 0 || it->get<long long>() > limit)) {
    error = std::string("\"") + key + "\" is out of range";
    return false;
  }
  out = it->get<long long>();
  return true;
}

// The next UTF-8 character's code point, or -1 for a malformed or overlong
// sequence.
long NextCodePoint(const std::string& text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  long code = 0, least = 0;
  if (lead < 0x80) return ++at, lead;
  if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07, least = 0x10000;
  else return -1;
  if (at + length > text.size()) return -1;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return -1;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Rejects overlong forms: C0 80 decodes to 0, below the two-byte least of 0x80, so it gives -1.
  if (code < least) return -1;
  at += length;
  return code;
}
}  // namespace

size_t MaxSubmissionBody() {
  // As MaxScriptFileBytes counts a replay file (a line per frame: the count,
  // a blank, the letters, the line end; and room for the notes), for eight
  // letters of actions, more than any week has; each line end escaped in the
  // JSON adds a byte; then room for the record.
  constexpr size_t kLetters = 8;
  // For 100000 frames this is 1200000 + 65536 + 100000 + 8192 = 1373728 bytes.
  return MaxScriptFrames * (kLetters + 4) + (size_t{64} << 10) + MaxScriptFrames + 8192;
}

// Counts brackets outside strings, skipping the character after a backslash inside one;
// {"a":{"b":[1]}} reaches depth 3 and fails a limit of 2, while "{{{" inside a string counts
// nothing.
bool JsonDepthWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

bool AccountNameValid(const std::string& name) {
  if (name.size() < 3 || name.size() > 40) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

bool SecretValid(const std::string& secret) {
  if (secret.size() < 22 || secret.size() > 128) return false;
  for (const char c : secret)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool RecordNameValid(const std::string& name) {
  size_t at = 0, characters = 0;
  while (at < name.size()) {
    const long code = NextCodePoint(name, at);
    // A malformed sequence's -1 falls under 32, so control characters and bad UTF-8 share one
    // rejection; code points above 255 and '|' are refused too. "Zoë" is four bytes but three
    // characters.
    if (code < 32 || code > 255 || code == '|') return false;
    if (++characters > kMaxRecordName) return false;
  }
  return characters >= 1;
}

bool TimestampValid(const std::string& text) {
  if (text.empty() || text.size() > 32) return false;
  for (const char c : text)
    if (c < 32 || c > 126 || c == '|') return false;
  return true;
}

bool ReadCredentials(const std::string& body, Credentials& out, std::string& error) {
  json value;
  // The || chain stops at the first failure, so error holds that step's message.
  if (!ParseObject(body, value, error) || !TakeString(value, "name", out.name, error) ||
      !TakeString(value, "secret", out.secret, error))
    return false;
  if (!AccountNameValid(out.name)) {
    error = "An account name is 3 to 40 of a-z, 0-9, '_' and '-'";
    return false;
  }
  if (!SecretValid(out.secret)) {
    error = "A secret is 22 to 128 letters and digits";
    return false;
  }
  return true;
}

bool ReadSubmission(const std::string& body, Submission& out, std::string& error) {
  json value;
  if (!ParseObject(body, value, error)) return false;
  const auto record = value.find("record");
  if (record == value.end() || !record->is_object()) {
    error = "\"record\" must be an object";
    return false;
  }
  // The record's fields are read from the nested "record" object, while the replay is read from
  // the top level.
  if (!TakeString(*record, "name", out.name, error) || !TakeInteger(*record, "score", kMaxScore, out.score, error) ||
      !TakeInteger(*record, "level", kMaxLevelOrLives, out.level, error) ||
      !TakeInteger(*record, "lives", kMaxLevelOrLives, out.lives, error) ||
      !TakeString(*record, "timestamp", out.timestamp, error) || !TakeString(value, "replay", out.replay, error))
    return false;
  if (!RecordNameValid(out.name)) {
    error = "A record's name is 1 to 24 characters the name entry takes (no '|')";
    return false;
  }
  if (!TimestampValid(out.timestamp)) {
    error = "\"timestamp\" must be 1 to 32 printable characters";
    return false;
  }
  if (out.replay.empty()) {
    error = "\"replay\" is empty";
    return false;
  }
  return true;
}

}  // namespace scores_server
