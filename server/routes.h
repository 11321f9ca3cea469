// The score server's paths: which endpoint a request's method and path
// name, with what the path carries (the week, a record's id, a name). Pure,
// so the fuzz target calls it as the server does. The path arrives as sent
// (percent escapes undone here, and only in the name).
#pragma once

#include <string>

namespace scores_server {

enum class Endpoint {
  NotFound,          // no such path
  MethodNotAllowed,  // a path of the API with another method
  Preflight,         // OPTIONS on any path of the API
  Health,            // GET /v1/health
  CreateAccount,     // POST /v1/accounts
  CreateSession,     // POST /v1/sessions
  Submit,            // POST /v1/weeks/<week>/scores
  Table,             // GET /v1/weeks/<week>/scores
  Around,            // GET /v1/weeks/<week>/scores/around/<name>
  Replay,            // GET /v1/weeks/<week>/replays/<id>
};

struct Route {
  Endpoint endpoint = Endpoint::NotFound;
  int week = 0;            // 1..999
  long long id = 0;        // a record's id, >= 1
  std::string name;        // a record's name, decoded (UTF-8 bytes)
};

Route RouteRequest(const std::string& method, const std::string& path);

// Undoes %XX escapes; false for a broken escape or a NUL, escaped or not.
bool PercentDecode(const std::string& text, std::string& out);

// offset= and limit= of a table's query ("" when absent): false when either
// is not a number in its range (offset 0..10^9, limit 1..100).
bool ReadPaging(const std::string& offsetText, const std::string& limitText, int defaultLimit, long long& offset,
                int& limit);

}  // namespace scores_server
