/*
 * Maps a request's method and raw path to an Endpoint and the values the path carries.
 * RouteRequest matches the fixed paths first, then peels "/v1/weeks/<n>" and one sub-path with
 * TakePrefix, reading numbers with ReadPositive and a name with PercentDecode. Found then settles
 * the method. ReadPaging reuses ReadPositive for the query's numbers.
 */
#include "server/routes.h"

#include <string_view>

namespace scores_server {
namespace {
// Strips the prefix only on a match, so a failed try leaves the view as it was for the next try.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Digits only, no leading zero, at most maxDigits, within 1..max.
bool ReadPositive(std::string_view text, long long max, long long& value) {
  // At most 18 digits keeps value below 10^18, so the sum never overflows long long. The
  // leading-zero test refuses both "0" and "007".
  if (text.empty() || text.size() > 18 || text[0] == '0') return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= max;
}

// OPTIONS on any matched path is a preflight, whatever the endpoint. HEAD counts as GET, and any
// other differing method is 405.
Route Found(Endpoint endpoint, const std::string& method, const char* wanted) {
  Route route;
  if (method == "OPTIONS") route.endpoint = Endpoint::Preflight;
  else if (method == wanted || (std::string_view(wanted) == "GET" && method == "HEAD")) route.endpoint = endpoint;
  else route.endpoint = Endpoint::MethodNotAllowed;
  return route;
}
}  // namespace

bool PercentDecode(const std::string& text, std::string& out) {
  out.clear();
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') return false;
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // An escape needs two more characters, so "%4" at the end, or a lone "%", is refused.
    if (i + 2 >= text.size()) return false;
    const int high = hex(text[i + 1]), low = hex(text[i + 2]);
    if (high < 0 || low < 0) return false;
    const char c = static_cast<char>(high * 16 + low);
    if (c == '\0') return false;
    out += c;
    i += 2;
  }
  return true;
}

Route RouteRequest(const std::string& method, const std::string& path) {
  std::string_view rest = path;
  if (rest == "/v1/health") return Found(Endpoint::Health, method, "GET");
  if (rest == "/v1/accounts") return Found(Endpoint::CreateAccount, method, "POST");
  if (rest == "/v1/sessions") return Found(Endpoint::CreateSession, method, "POST");
  if (!TakePrefix(rest, "/v1/weeks/")) return {};
  const size_t slash = rest.find('/');
  long long week = 0;
  // The week must be 1..999 and be followed by a slash: "/v1/weeks/7" alone and
  // "/v1/weeks/07/scores" are both NotFound.
  if (slash == std::string_view::npos || !ReadPositive(rest.substr(0, slash), 999, week)) return {};
  rest.remove_prefix(slash);

  Route route;
  long long id = 0;
  std::string name;
  if (rest == "/scores") {
    // Any method but POST is checked against GET here. So POST is Submit, GET or HEAD is the
    // table, and DELETE, for example, is 405.
    route = Found(method == "POST" ? Endpoint::Submit : Endpoint::Table, method, method == "POST" ? "POST" : "GET");
  } else if (TakePrefix(rest, "/scores/around/")) {
    if (!PercentDecode(std::string(rest), name) || name.empty()) return {};
    route = Found(Endpoint::Around, method, "GET");
    route.name = name;
  } else if (TakePrefix(rest, "/replays/")) {
    // The id is the whole rest of the path, so "/replays/5/x" fails the digit check.
    if (!ReadPositive(rest, 1LL << 62, id)) return {};
    route = Found(Endpoint::Replay, method, "GET");
    route.id = id;
  } else {
    return {};
  }
  route.week = static_cast<int>(week);
  return route;
}

bool ReadPaging(const std::string& offsetText, const std::string& limitText, int defaultLimit, long long& offset,
                int& limit) {
  offset = 0;
  limit = defaultLimit;
  long long value = 0;
  // "0" is handled here because ReadPositive refuses it; offset then stays 0.
  if (!offsetText.empty() && offsetText != "0") {
    if (!ReadPositive(offsetText, 1000000000, value)) return false;
    offset = value;
  }
  if (!limitText.empty()) {
    if (!ReadPositive(limitText, 100, value)) return false;
    limit = static_cast<int>(value);
  }
  return true;
}

}  // namespace scores_server
