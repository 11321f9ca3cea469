/*
 * Turns a routed request into a response. Handle applies the per-address write limit, dispatches
 * on the endpoint, and maps any StoreError to 503. Each handler parses its body with the request
 * readers, uses the secrets helpers, and asks the store. A submission passes a session check, a
 * per-account limit, parsing and a replay check before a record is added. Table pages are cached
 * by week, offset and limit while the store's Generation is unchanged. FillGameHashes runs apart
 * from requests, walking stored records through the checks.
 */
#include "server/service.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "server/request_readers.h"
#include "server/secrets.h"

namespace scores_server {
namespace {
using nlohmann::json;

// Whole seconds, for account, session and record times.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }
// The wall clock, which every server process on the database shares.
double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Response JsonResponse(int status, const json& value) {
  Response response;
  response.status = status;
  response.body = value.dump();
  return response;
}

// The header must be longer than "Bearer ", so "Bearer " alone gives "" just as a missing header
// does. The scheme is matched case-sensitively.
std::string BearerToken(const std::string& header) {
  const std::string prefix = "Bearer ";
  if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) return "";
  return header.substr(prefix.size());
}

// Ranks come from the store's page. Each row links to its replay, e.g. week 3, id 42 gives
// "/v1/weeks/3/replays/42", which RouteRequest reads back as Replay.
json PageJson(int week, const TablePage& page) {
  json rows = json::array();
  for (const TableRow& row : page.rows)
    rows.push_back({{"rank", row.rank},
                    {"id", row.id},
                    {"name", row.name},
                    {"score", row.score},
                    {"level", row.level},
                    {"timestamp", row.timestamp},
                    {"replay", "/v1/weeks/" + std::to_string(week) + "/replays/" + std::to_string(row.id)}});
  return {{"scores", rows}, {"total", page.total}};
}
}  // namespace

Response ErrorResponse(int status, const std::string& text) { return JsonResponse(status, {{"error", text}}); }

// addressWrites_ and submissions_ read options_, not the moved-from options. This works because
// options_ is declared before them and so is initialized first.
Service::Service(Store& store, ReplayChecks& checks, ServiceOptions options)
    : store_(store),
      checks_(checks),
      options_(std::move(options)),
      addressWrites_(options_.addressBurst, options_.addressPerSecond),
      submissions_(options_.submitBurst, options_.submitPerSecond) {}

// These are the writes that hash a secret or may re-simulate a replay, the same three endpoints
// Handle limits per address.
bool Service::Slow(const Route& route) {
  return route.endpoint == Endpoint::CreateAccount || route.endpoint == Endpoint::CreateSession ||
         route.endpoint == Endpoint::Submit;
}

// Endpoints that read no body get 0, so any non-empty body on them is too large.
size_t Service::BodyLimit(const Route& route) {
  if (route.endpoint == Endpoint::Submit) return MaxSubmissionBody();
  if (route.endpoint == Endpoint::CreateAccount || route.endpoint == Endpoint::CreateSession) return kMaxSmallBody;
  return 0;
}

// An empty Origin is never allowed, even if the list holds an empty string.
bool Service::OriginAllowed(const std::string& origin) const {
  return !origin.empty() &&
         std::find(options_.allowedOrigins.begin(), options_.allowedOrigins.end(), origin) != options_.allowedOrigins.end();
}

void Service::AddCorsHeaders(const Request& request, Response& response) const {
  const std::string origin = request.header("Origin");
  if (!OriginAllowed(origin)) return;
  response.headers.emplace_back("Access-Control-Allow-Origin", origin);
  // The allowed origin is echoed back, so Vary tells caches that the answer depends on Origin.
  response.headers.emplace_back("Vary", "Origin");
}

Response Service::Handle(const Request& request, const Route& route) {
  const bool writes = route.endpoint == Endpoint::CreateAccount || route.endpoint == Endpoint::CreateSession ||
                      route.endpoint == Endpoint::Submit;
  // Checked before the body is parsed, so malformed writes count against the address too.
  if (writes && !addressWrites_.Take(request.address)) return ErrorResponse(429, "Too many requests: try again later");
  try {
    switch (route.endpoint) {
      case Endpoint::NotFound: return ErrorResponse(404, "No such path");
      case Endpoint::MethodNotAllowed: return ErrorResponse(405, "Method not allowed here");
      case Endpoint::Preflight: {
        if (!OriginAllowed(request.header("Origin"))) return ErrorResponse(403, "Origin not allowed");
        Response response;
        response.status = 204;
        // A 204 has no body, so it carries no content type.
        response.contentType.clear();
        response.headers = {{"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
                            {"Access-Control-Allow-Headers", "Authorization, Content-Type"},
                            {"Access-Control-Max-Age", "600"}};
        return response;
      }
      case Endpoint::Health: return JsonResponse(200, {{"ok", true}});
      case Endpoint::CreateAccount: return CreateAccount(request);
      case Endpoint::CreateSession: return CreateSession(request);
      case Endpoint::Submit: return Submit(request, route);
      case Endpoint::Table: return Table(request, route);
      case Endpoint::Around: return Around(request, route);
      case Endpoint::Replay: return Replay(route);
    }
  } catch (const StoreError&) {
    // A store failure inside any handler becomes 503 here instead of reaching the HTTP side.
    return ErrorResponse(503, "The score table is unavailable: try again later");
  }
  // Reached only for an Endpoint value that no case names.
  return ErrorResponse(404, "No such path");
}

Response Service::CreateAccount(const Request& request) {
  Credentials credentials;
  std::string error;
  if (!ReadCredentials(request.body, credentials, error)) return ErrorResponse(400, error);
  // Checked before hashing, so a taken name costs no Argon2id. The insert below still answers 409
  // when another request takes the name in between.
  if (store_.FindAccount(credentials.name)) return ErrorResponse(409, "That account name is taken");
  const std::string hash = HashSecret(credentials.secret);
  if (hash.empty()) return ErrorResponse(503, "The server is busy: try again later");
  if (!store_.CreateAccount(credentials.name, hash, Now())) return ErrorResponse(409, "That account name is taken");
  return JsonResponse(201, json::object());
}

Response Service::CreateSession(const Request& request) {
  Credentials credentials;
  std::string error;
  if (!ReadCredentials(request.body, credentials, error)) return ErrorResponse(400, error);
  // An account or an address that gave many wrong secrets is refused before
  // the secret is even looked at, so guessing costs the guesser time, not us.
  // Counted in the database: every server process on it shares them.
  const double clock = NowSeconds();
  const std::string byName = "name:" + credentials.name, byAddress = "address:" + request.address;
  const double nameBurst = options_.failedLoginBurst, namePerSecond = options_.failedLoginPerSecond;
  // With the defaults, an address gets 30 wrong secrets at once and one back every 3.3 s; an
  // account gets 10 at once and one back every 10 s.
  const double addressBurst = nameBurst * 3, addressPerSecond = namePerSecond * 3;
  if (!store_.LoginAllowed(byName, nameBurst, namePerSecond, clock) ||
      !store_.LoginAllowed(byAddress, addressBurst, addressPerSecond, clock))
    return ErrorResponse(429, "Too many wrong secrets: try again later");
  const std::optional<Account> account = store_.FindAccount(credentials.name);
  // An unknown name and a wrong secret give the same 401 and the same charge to both buckets. A
  // success refunds nothing.
  if (!account || !SecretMatches(credentials.secret, account->secretHash)) {
    store_.LoginFailed(byName, nameBurst, namePerSecond, clock);
    store_.LoginFailed(byAddress, addressBurst, addressPerSecond, clock);
    return ErrorResponse(401, "Wrong account name or secret");
  }
  // Only the token's SHA-256 is stored; the token itself appears only in this answer.
  const std::string token = NewToken();
  const int64_t now = Now(), expires = now + options_.sessionSeconds;
  store_.AddSession(account->id, Sha256(token), expires, now);
  return JsonResponse(200, {{"token", token}, {"expires", expires}});
}

Response Service::Submit(const Request& request, const Route& route) {
  const std::string token = BearerToken(request.header("Authorization"));
  // The session is checked first, so the submission limit below is keyed by account id, and
  // unknown tokens cost no body parse.
  const std::optional<long long> account =
      token.empty() ? std::nullopt : store_.SessionAccount(Sha256(token), Now());
  if (!account) return ErrorResponse(401, "Log in first: no session, or it has expired");
  if (!submissions_.Take(std::to_string(*account))) return ErrorResponse(429, "Too many submissions: try again later");
  Submission submission;
  std::string error;
  if (!ReadSubmission(request.body, submission, error)) return ErrorResponse(400, error);
  if (!checks_.HasChecker(route.week)) return ErrorResponse(404, "No checker for this week");

  // This hashes the whole replay text, comments included. The game hash from the check is what
  // catches the same game under other comments.
  const std::string hash = Sha256(submission.replay);
  const auto answer = [&submission](const Stored& stored) {
    if (stored.outcome == Stored::OtherAccount) return ErrorResponse(409, "This replay was sent by another account");
    // The game there was proven to end where it says: another claim for it is forged.
    if (stored.score != submission.score || stored.level != submission.level || stored.lives != submission.lives)
      return JsonResponse(422, {{"error", "Replay differs"},
                                {"detail", "this game is listed with " + std::to_string(stored.score) + " points, level " +
                                               std::to_string(stored.level) + ", " + std::to_string(stored.lives) +
                                               " lives"}});
    // 201 for a new record, 200 for one this account already had.
    return JsonResponse(stored.outcome == Stored::Added ? 201 : 200, {{"rank", stored.rank}, {"id", stored.id}});
  };
  // Sent again as it was (an answer lost on the way): no second
  // re-simulation. The same game with other comments is found after its
  // check, by what the check read (AddRecord).
  if (const std::optional<Stored> there = store_.FindRecord(route.week, hash, *account)) return answer(*there);

  const CheckResult check =
      checks_.Check(route.week, submission.replay, submission.score, submission.level, submission.lives);
  switch (check.outcome) {
    case CheckResult::Matches:
      // A match that yielded no game hash is treated like a failed check, and nothing is stored.
      if (check.game.empty()) return ErrorResponse(503, "The replay could not be checked: try again later");
      break;
    case CheckResult::Differs: return JsonResponse(422, {{"error", "Replay differs"}, {"detail", check.detail}});
    case CheckResult::NoChecker: return ErrorResponse(404, "No checker for this week");
    case CheckResult::Failed: return ErrorResponse(503, "The replay could not be checked: try again later");
  }
  NewRecord record;
  record.week = route.week;
  record.replayHash = hash;
  record.gameHash = check.game;
  record.account = *account;
  record.name = submission.name;
  record.score = submission.score;
  record.level = submission.level;
  record.lives = submission.lives;
  record.timestamp = submission.timestamp;
  record.replay = submission.replay;
  // AddRecord may still find the record already there, by game hash or by replay hash; answer then
  // judges it as it does for the early lookup.
  return answer(store_.AddRecord(record, Now()));
}

Response Service::Table(const Request& request, const Route& route) {
  long long offset = 0;
  int limit = 0;
  if (!ReadPaging(request.query("offset"), request.query("limit"), 25, offset, limit))
    return ErrorResponse(400, "offset is 0 or more and limit 1 to 100");
  // For example, week 3, offset 0, limit 25 gives the key "3:0:25".
  const std::string key = std::to_string(route.week) + ":" + std::to_string(offset) + ":" + std::to_string(limit);
  // Read before the query: a write landing during the query moves Generation past this value, so
  // the page cached under it is missed next time rather than served stale.
  const uint64_t generation = store_.Generation();
  {
    std::lock_guard lock(cacheMutex_);
    const auto it = pageCache_.find(key);
    if (it != pageCache_.end() && it->second.generation == generation) {
      Response response;
      // The cached body is shared, not copied, and body stays empty.
      response.shared = it->second.body;
      return response;
    }
  }
  Response response;
  // Built outside the lock. Two misses on the same key may both query, and the later one
  // overwrites the entry.
  response.shared =
      std::make_shared<const std::string>(PageJson(route.week, store_.Table(route.week, offset, limit)).dump());
  std::lock_guard lock(cacheMutex_);
  // The cache is dropped wholesale at 4096 keys, which bounds its size however many offsets and
  // limits are asked for.
  if (pageCache_.size() >= 4096) pageCache_.clear();
  pageCache_[key] = {generation, response.shared};
  return response;
}

Response Service::Around(const Request& request, const Route& route) {
  long long unused = 0;
  int limit = 0;
  // Only limit applies here (default 11); any offset argument is ignored.
  if (!ReadPaging("", request.query("limit"), 11, unused, limit)) return ErrorResponse(400, "limit is 1 to 100");
  // A name the game's name entry could not produce is answered 404 without a query.
  if (!RecordNameValid(route.name)) return ErrorResponse(404, "No record of that name");
  const long long rank = store_.RankOfName(route.week, route.name);
  if (rank == 0) return ErrorResponse(404, "No record of that name");
  // Centres the record. Rank 20 with limit 11 gives offset 14, ranks 15..25. Rank 3 gives offset
  // 0, ranks 1..11.
  const long long offset = std::max(0LL, rank - 1 - limit / 2);
  return JsonResponse(200, PageJson(route.week, store_.Table(route.week, offset, limit)));
}

Response Service::Replay(const Route& route) {
  const std::optional<std::string> replay = store_.Replay(route.week, route.id);
  if (!replay) return ErrorResponse(404, "No such replay");
  Response response;
  response.body = *replay;
  // The replay's .keys text as stored, sent as plain text rather than JSON.
  response.contentType = "text/plain; charset=utf-8";
  return response;
}

int FillGameHashes(Store& store, ReplayChecks& checks) {
  int filled = 0;
  long long after = 0;
  for (;;) {
    // Pages by id in batches of 64. after advances past skipped records too, so each record is
    // tried once per run and the loop ends.
    const std::vector<RecordWithoutGame> records = store.RecordsWithoutGame(after, 64);
    if (records.empty()) return filled;
    for (const RecordWithoutGame& record : records) {
      after = record.id;
      const CheckResult game = checks.Game(record.week, record.replay);
      if (game.outcome != CheckResult::Matches) continue;   // no checker now, or a busy machine: next start
      try {
        // Counted only when the row actually changed.
        if (store.SetGameHash(record.id, game.game)) ++filled;
      } catch (const StoreError&) {
        // Another process filled the same game in at this moment: it stays NULL.
      }
    }
  }
}

}  // namespace scores_server
