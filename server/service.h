// The score server's request handling, apart from the HTTP library: a
// request in (method, path, query, headers, body, the peer's address), a
// response out. The store and the checks are behind their own interfaces.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <string>
#include <vector>

#include "server/rate_limits.h"
#include "server/replay_checks.h"
#include "server/routes.h"
#include "server/store.h"

namespace scores_server {

struct Request {
  std::string method, path;
  std::function<std::string(const std::string&)> query;    // a query argument, "" when absent
  std::function<std::string(const std::string&)> header;   // a header, "" when absent
  std::string body;
  std::string address;   // the peer's, for the per-address limits
};

struct Response {
  int status = 200;
  std::string body;
  // A body kept elsewhere (a table page kept between writes) that the
  // answer shares instead of copying; body is empty then.
  std::shared_ptr<const std::string> shared;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
};

struct ServiceOptions {
  std::vector<std::string> allowedOrigins;
  int sessionSeconds = 24 * 3600;
  // Per address: requests that write (accounts, sessions, submissions).
  double addressBurst = 60, addressPerSecond = 10;
  // Per account name (and three times as many per address): wrong secrets
  // before it is refused for a while, counted in the database.
  double failedLoginBurst = 10, failedLoginPerSecond = 0.1;
  // Per account: submissions.
  double submitBurst = 30, submitPerSecond = 1;
};

class Service {
 public:
  Service(Store& store, ReplayChecks& checks, ServiceOptions options);
  // Whether the request may take long (Argon2id, a re-simulation): the HTTP
  // side runs those off its event loop.
  static bool Slow(const Route& route);
  // The largest body the route takes; a larger one is answered 413 unread.
  static size_t BodyLimit(const Route& route);
  Response Handle(const Request& request, const Route& route);
  // CORS headers for the request's origin when it is allowed (every response carries them).
  void AddCorsHeaders(const Request& request, Response& response) const;

 private:
  Response CreateAccount(const Request& request);
  Response CreateSession(const Request& request);
  Response Submit(const Request& request, const Route& route);
  Response Table(const Request& request, const Route& route);
  Response Around(const Request& request, const Route& route);
  Response Replay(const Route& route);
  bool OriginAllowed(const std::string& origin) const;

  Store& store_;
  ReplayChecks& checks_;
  const ServiceOptions options_;
  // Per process; the wrong secrets are counted in the store, shared.
  RateLimit addressWrites_, submissions_;
  // Table pages as sent, by week, offset and limit, while the store's
  // generation holds: the bulk of the traffic costs no query.
  struct CachedPage {
    uint64_t generation;
    std::shared_ptr<const std::string> body;
  };
  std::mutex cacheMutex_;
  std::unordered_map<std::string, CachedPage> pageCache_;
};

Response ErrorResponse(int status, const std::string& text);

// Records kept before each had its game's value (the SHA-256 of only what its
// re-simulation read) get it from their week's checker, so the same game
// with other comments is found as already there. Run at start-up, before
// serving; the number filled in. A record whose game another record of its
// week already has (kept twice back then) stays as it is: both listed.
int FillGameHashes(Store& store, ReplayChecks& checks);

}  // namespace scores_server
