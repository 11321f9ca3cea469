#include "online/score_client.h"

#include <deque>

#include "online/account.h"
#include "online/outbox.h"
#include "platform/platform.h"
#include "scores/replay_file.h"
#include "scores/score_table.h"
#include "util/debug_log.h"
#include "util/game_identity.h"

WorldTableView WorldTable;

namespace {
// What the request under way asks.
enum class Asked { Nothing, Session, Account, Submit, Best, Around, Replay };

struct ClientState {
  Asked asked = Asked::Nothing;
  std::deque<std::string> outbox;     // files waiting, oldest first
  std::string token;                  // the session's, once logged in
  bool accountTried = false;          // registered (or tried to) this run: a 401 after it is a taken name
  int accountsMade = 0;               // this run: a server that takes none is not asked again at once
  uint32_t retryAt = 0;               // no submission before this (Millis), after a failure
  bool offlineTold = false;           // the player was told; again only after the server answered
  bool tableWanted = false;
  bool tableFetched = false;
  uint32_t tableAt = 0;               // when the table was last fetched
  long long replayWanted = 0;         // the id whose replay Watch asked for, 0 none
  std::string replayPath;
  bool replayReady = false;
  InputScript replay;
  std::vector<std::string> notices;
} Client;

std::string Url(const std::string& path) { return ScoreServerUrl() + path; }
std::string WeekPath() { return "/v1/weeks/" + std::to_string(WeekNumber); }

void Tell(const std::string& notice, const std::string& logged) {
  Client.notices.push_back(notice);
  DebugLog("World Table : " + logged);
}

void Start(Asked asked, const std::string& method, const std::string& path, const std::string& body = "",
           bool withToken = false) {
  plat::HttpRequest request;
  request.method = method;
  request.url = Url(path);
  request.body = body;
  request.timeoutMs = kRequestTimeoutMs;
  if (withToken) request.bearer = Client.token;
  if (plat::StartHttpRequest(request)) Client.asked = asked;
}

// No answer, or the server cannot take it now: the records wait for a later try.
void Unreachable(const plat::HttpResponse& response) {
  Client.retryAt = plat::Millis() + kRetryMs;
  const std::string why = response.status == 0 ? response.error : "status " + std::to_string(response.status);
  if (!Client.offlineTold) Tell("Score Server Offline", "offline (" + why + "), " + std::to_string(Client.outbox.size()) + " record(s) wait");
  else DebugLog("World Table : still offline (" + why + ")");
  Client.offlineTold = true;
}

bool ServerBusy(int status) { return status == 0 || status == 429 || status >= 500; }

void NewAccount() {
  std::string name, secret;
  if (!MakeAccount(name, secret)) {
    DebugLog("World Table : no random source for an account");
    Client.retryAt = plat::Millis() + kRetryMs;
    return;
  }
  OnlineUser = name;
  OnlinePassword = secret;
  Client.accountTried = false;
  if (++Client.accountsMade > 2) Client.retryAt = plat::Millis() + kRetryMs;
  // Kept before the server hears of it, so the secret is never lost with the account.
  const plat::FileResult saved = SaveScores();
  if (!saved.ok) DebugLog("World Table : account not saved : " + saved.reason);
}

void AnswerSession(const plat::HttpResponse& r) {
  if (r.status == 200) {
    Client.token = TokenOf(r.body);
    if (Client.token.empty()) Unreachable(r);
  } else if (r.status == 401 && !Client.accountTried) {
    Client.accountTried = true;
    Start(Asked::Account, "POST", "/v1/accounts", AccountBody(OnlineUser, OnlinePassword));
  } else if (r.status == 401) {
    NewAccount();   // registered as taken yet refused: the name is another's
  } else {
    Unreachable(r);
  }
}

void AnswerAccount(const plat::HttpResponse& r) {
  if (r.status == 201) {
    DebugLog("World Table : account made");
    Start(Asked::Session, "POST", "/v1/sessions", AccountBody(OnlineUser, OnlinePassword));
  } else if (r.status == 409) {
    NewAccount();   // another machine's: ours gets a name of its own
  } else if (ServerBusy(r.status)) {
    Unreachable(r);
  } else {
    DebugLog("World Table : account refused : " + ErrorOf(r.body));
    NewAccount();
    Client.retryAt = plat::Millis() + kRetryMs;
  }
}

void AnswerSubmit(const plat::HttpResponse& r) {
  const std::string file = Client.outbox.front();
  if (r.status == 200 || r.status == 201) {
    const int rank = RankOf(r.body);
    Client.outbox.pop_front();
    RemoveFromOutbox(file);
    Client.offlineTold = false;
    Client.tableFetched = false;   // the table has changed
    Tell("Sent to the World Table: Rank " + std::to_string(rank),
         "sent " + file + (r.status == 200 ? " (already there)" : "") + ", rank " + std::to_string(rank));
  } else if (r.status == 401) {
    Client.token.clear();   // expired: a new session, then the same record again
  } else if (ServerBusy(r.status)) {
    Unreachable(r);
  } else {
    // Refused for good: sending it again would be refused again.
    Client.outbox.pop_front();
    RemoveFromOutbox(file);
    Client.offlineTold = false;
    const std::string error = ErrorOf(r.body);
    if (r.status == 422) Tell(error.empty() ? "Replay differs" : error, "refused " + file + " : " + error);
    else Tell("World Table Refused the Record", "refused " + file + " (" + std::to_string(r.status) + ") : " + error);
  }
}

void AnswerTable(Asked asked, const plat::HttpResponse& r) {
  std::vector<WorldRecord> records;
  if (asked == Asked::Best) {
    if (r.status != 200 || !ReadTable(r.body, kWorldBest, records)) {
      WorldTable.state = WorldState::Offline;
      if (r.status != 0) DebugLog("World Table : table not read (" + std::to_string(r.status) + ")");
      Client.tableAt = plat::Millis();
      Client.tableFetched = true;
      return;
    }
    WorldTable.best = std::move(records);
    WorldTable.state = WorldState::Ready;
    Start(Asked::Around, "GET", WeekPath() + "/scores/around/" + PathEscape(PlayerName) + "?limit=" + std::to_string(kWorldAround));
    return;
  }
  // The player's own place: none yet (404) is an empty list.
  if (r.status == 200 && ReadTable(r.body, kWorldAround, records)) WorldTable.around = std::move(records);
  else if (r.status == 404) WorldTable.around.clear();
  WorldTable.aroundName = PlayerName;
  Client.tableAt = plat::Millis();
  Client.tableFetched = true;
}

void AnswerReplay(const plat::HttpResponse& r) {
  const long long id = Client.replayWanted;
  Client.replayWanted = 0;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < r.body.size()) {
    size_t end = r.body.find('\n', start);
    if (end == std::string::npos) end = r.body.size();
    std::string line = r.body.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  std::string error;
  if (r.status == 200 && ReadInputScript(lines, GameActionLetters, Client.replay, error)) {
    Client.replayReady = true;
    DebugLog("World Table : replay " + std::to_string(id) + " fetched");
  } else if (r.status == 0) {
    Tell("Score Server Offline", "replay " + std::to_string(id) + " not fetched : " + r.error);
  } else {
    Tell("Replay Not Available", "replay " + std::to_string(id) + " not read (" + std::to_string(r.status) + ") " + error);
  }
}

void Answer(const plat::HttpResponse& r) {
  const Asked asked = Client.asked;
  Client.asked = Asked::Nothing;
  switch (asked) {
    case Asked::Session: AnswerSession(r); break;
    case Asked::Account: AnswerAccount(r); break;
    case Asked::Submit: AnswerSubmit(r); break;
    case Asked::Best:
    case Asked::Around: AnswerTable(asked, r); break;
    case Asked::Replay: AnswerReplay(r); break;
    case Asked::Nothing: break;
  }
}

bool Due(uint32_t at) { return static_cast<int32_t>(plat::Millis() - at) >= 0; }

// The next request: Watch's replay first (someone waits for it), then the
// waiting records, then the table.
void StartNext() {
  if (Client.replayWanted != 0) {
    Start(Asked::Replay, "GET", Client.replayPath);
    return;
  }
  if (!Client.outbox.empty() && Due(Client.retryAt)) {
    if (!IsGameAccount(OnlineUser, OnlinePassword)) NewAccount();
    if (!IsGameAccount(OnlineUser, OnlinePassword)) return;
    if (Client.token.empty()) {
      Start(Asked::Session, "POST", "/v1/sessions", AccountBody(OnlineUser, OnlinePassword));
      return;
    }
    Submission submission;
    const std::string file = Client.outbox.front();
    if (!ReadOutboxFile(file, submission)) {
      // Damaged (a disk's fault): kept for a person to look at, never sent.
      DebugLog("World Table : " + file + " does not read; left where it is");
      Client.outbox.pop_front();
      return;
    }
    Start(Asked::Submit, "POST", WeekPath() + "/scores", SubmissionBody(submission), true);
    return;
  }
  const bool stale =
      !Client.tableFetched || Due(Client.tableAt + kTableFreshMs) || WorldTable.aroundName != PlayerName;
  if (Client.tableWanted && stale) {
    if (WorldTable.state == WorldState::Offline && !Client.tableFetched) WorldTable.state = WorldState::Loading;
    Start(Asked::Best, "GET", WeekPath() + "/scores?offset=0&limit=" + std::to_string(kWorldBest));
  }
  Client.tableWanted = false;
}
}  // namespace

void StartScoreClient() {
  Client = ClientState{};
  WorldTable = WorldTableView{};
  if (!GameWorldTable || !ScoreFolderEntered) return;
  for (const std::string& file : OutboxFiles()) Client.outbox.push_back(file);
  if (!Client.outbox.empty())
    DebugLog("World Table : " + std::to_string(Client.outbox.size()) + " record(s) wait to be sent");
}

void SendRecordToWorld(const Scores& record, const InputScript& run) {
  if (!GameWorldTable || !ScoreFolderEntered) return;
  Submission submission;
  submission.name = record.Name;
  submission.score = record.Score;
  submission.level = record.Level;
  const std::string lives = ScriptNote(run, "Lives");
  submission.lives = lives.empty() || lives.size() > 9 || lives.find_first_not_of("0123456789") != std::string::npos
                         ? 0 : std::stoi(lives);
  submission.timestamp = record.Timestamp;
  for (const std::string& line : RecordReplayLines(record, run)) submission.replay += line + "\n";
  if (!KeepInOutbox(submission)) return;
  Client.outbox.clear();
  for (const std::string& file : OutboxFiles()) Client.outbox.push_back(file);
  Client.retryAt = plat::Millis();   // a new record is worth a try at once
}

void WantWorldTable() { Client.tableWanted = true; }

void WantWorldReplay(const WorldRecord& record) {
  if (record.replay.empty() || Client.replayWanted != 0) return;
  Client.replayWanted = record.id != 0 ? record.id : -1;
  // The server names the path; only one of its own is followed.
  Client.replayPath = record.replay.rfind(WeekPath() + "/replays/", 0) == 0
                          ? record.replay : WeekPath() + "/replays/" + std::to_string(record.id);
  Client.replayReady = false;
}

bool TakeWorldReplay(InputScript& run) {
  if (!Client.replayReady) return false;
  Client.replayReady = false;
  run = std::move(Client.replay);
  return true;
}

void StepScoreClient() {
  if (!GameWorldTable) return;
  if (plat::HttpRequestPending()) {
    plat::HttpResponse response;
    if (!plat::TakeHttpResponse(response)) return;
    Answer(response);
    if (plat::HttpRequestPending()) return;
  }
  StartNext();
}

std::vector<std::string> TakeScoreClientNotices() {
  std::vector<std::string> notices = std::move(Client.notices);
  Client.notices.clear();
  return notices;
}

size_t RecordsWaiting() { return Client.outbox.size(); }
