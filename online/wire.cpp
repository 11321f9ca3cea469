/*
 * Turns account pairs and submissions into JSON text for the score server and reads its answers
 * back, converting names between the game's Latin-1 and UTF-8. Text is parsed without exceptions,
 * and every field is read through Field, which checks its type, so a malformed answer gives false,
 * 0 or an empty string rather than an error.
 */
#include "online/wire.h"

#include <nlohmann/json.hpp>
#include <type_traits>

using nlohmann::json;

namespace {
// Each byte at 0x80 or above becomes two UTF-8 bytes: 0xE9 gives 0xC3 (0xC0|3) and 0xA9
// (0x80|0x29).
std::string Utf8OfLatin1(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) out += static_cast<char>(c);
    else out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Characters past Latin-1 (the server may list any name) read as '?'.
std::string Latin1OfUtf8(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
      // Only lead bytes 0xC2 and 0xC3 encode U+0080 to U+00FF; their low two bits and the next
      // byte's low six rebuild the byte, so 0xC3 0xA9 gives 0xE9.
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
      i += 2;
    } else {
      // Any other lead byte, or a lone 0xC2 or 0xC3 at the end, gives one '?'; the continuation
      // bytes after it are skipped, so a character of several bytes still reads as a single '?'.
      out += '?';
      ++i;
      while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return out;
}

// The timestamp goes out as decimal text rather than a JSON number, and the readers below parse it
// back from that text.
json RecordObject(const Submission& s) {
  return json{{"name", Utf8OfLatin1(s.name)}, {"score", s.score}, {"level", s.level}, {"lives", s.lives},
              {"timestamp", std::to_string(s.timestamp)}};
}

// Parsed without exceptions: a body that is no JSON is a discarded value.
json Parse(const std::string& text) { return json::parse(text, nullptr, false); }

// Reads one member only when its JSON type fits: a string for std::string, an integer for every
// other T. A missing or wrong-typed key gives false and leaves out unchanged.
template <typename T>
bool Field(const json& object, const char* key, T& out) {
  const auto it = object.find(key);
  if (it == object.end()) return false;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
    out = it->template get<std::string>();
  } else {
    if (!it->is_number_integer()) return false;
    out = it->template get<T>();
  }
  return true;
}
}  // namespace

std::string AccountBody(const std::string& name, const std::string& secret) {
  return json{{"name", name}, {"secret", secret}}.dump();
}

std::string SubmissionBody(const Submission& s) {
  // The replace handler keeps dump from throwing on bytes that are not valid UTF-8 in the replay,
  // writing U+FFFD in their place.
  return json{{"record", RecordObject(s)}, {"replay", s.replay}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string RecordJson(const Submission& s) { return RecordObject(s).dump(); }

bool ReadRecordJson(const std::string& text, Submission& s) {
  const json record = Parse(text);
  if (!record.is_object()) return false;
  std::string name, timestamp;
  Submission read;
  if (!Field(record, "name", name) || !Field(record, "score", read.score) || !Field(record, "level", read.level) ||
      !Field(record, "lives", read.lives) || !Field(record, "timestamp", timestamp))
    return false;
  // At most 18 digits, so stoll cannot overflow: 10^18-1 lies below the int64 limit of about
  // 9.2e18.
  if (timestamp.empty() || timestamp.size() > 18 || timestamp.find_first_not_of("0123456789") != std::string::npos)
    return false;
  read.name = Latin1OfUtf8(name);
  read.timestamp = std::stoll(timestamp);
  // The caller's replay is carried into the new value. On any false return s has not been touched.
  read.replay = std::move(s.replay);
  s = std::move(read);
  return true;
}

std::string TokenOf(const std::string& body) {
  const json answer = Parse(body);
  std::string token;
  if (answer.is_object()) Field(answer, "token", token);
  return token;
}

int RankOf(const std::string& body) {
  const json answer = Parse(body);
  int rank = 0;
  if (answer.is_object()) Field(answer, "rank", rank);
  return rank;
}

std::string ErrorOf(const std::string& body) {
  const json answer = Parse(body);
  std::string error;
  if (answer.is_object()) Field(answer, "error", error);
  return Latin1OfUtf8(error);
}

bool ReadTable(const std::string& body, size_t most, std::vector<WorldRecord>& records) {
  // Cleared first, so records is empty whenever the result is false.
  records.clear();
  const json answer = Parse(body);
  if (!answer.is_object()) return false;
  const auto list = answer.find("scores");
  if (list == answer.end() || !list->is_array()) return false;
  for (const json& entry : *list) {
    // Stops once `most` records are taken. Entries that are not objects, or that lack rank, score
    // or name, are skipped, while id, level and replay are optional and stay 0 or empty.
    if (records.size() >= most) break;
    if (!entry.is_object()) continue;
    WorldRecord r;
    std::string name, timestamp;
    if (!Field(entry, "rank", r.rank) || !Field(entry, "score", r.score) || !Field(entry, "name", name)) continue;
    Field(entry, "id", r.id);
    Field(entry, "level", r.level);
    Field(entry, "replay", r.replay);
    // The timestamp is the score file's text; a number is taken as well.
    if (Field(entry, "timestamp", timestamp)) {
      // A text timestamp that is not 1 to 18 digits leaves the record's timestamp at 0.
      if (!timestamp.empty() && timestamp.size() <= 18 && timestamp.find_first_not_of("0123456789") == std::string::npos)
        r.timestamp = std::stoll(timestamp);
    } else {
      Field(entry, "timestamp", r.timestamp);
    }
    r.name = Latin1OfUtf8(name);
    records.push_back(std::move(r));
  }
  return true;
}

std::string PathEscape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Escapes the UTF-8 form byte by byte, so a Latin-1 0xE9 becomes %C3%A9 and a space becomes %20.
  for (unsigned char c : Utf8OfLatin1(text)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~')
      out += static_cast<char>(c);
    else
      out += '%', out += kHex[c >> 4], out += kHex[c & 15];
  }
  return out;
}
