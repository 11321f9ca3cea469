// The score server driven over real HTTP: a pogwin-scores on 127.0.0.1 with
// SQLite in a temporary folder, week 264's checker proving the records with
// the level demos' replays (their true outcomes from the game's own step).
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "server_process.h"

namespace server_test {
namespace {
using nlohmann::json;

const std::string kSecret = "abcdefghijklmnopqrstuvwxyz234567";
const std::string kOtherSecret = "zyxwvutsrqponmlkjihgfedcba765432";

struct PlayedRun {
  std::string replay;
  long long score = 0, level = 0, lives = 0;
};

PlayedRun TrueRun(const std::string& replay) {
  PlayedRun run;
  run.replay = replay;
  std::istringstream(TrueOutcome(replay)) >> run.score >> run.level >> run.lives;
  return run;
}

const std::vector<PlayedRun>& Demos() {
  static const std::vector<PlayedRun> demos = [] {
    std::vector<PlayedRun> runs;
    // A dozen levels' inputs are enough, and keep each test's start short.
    for (const auto& path : LevelDemos())
      if (runs.size() < 12) runs.push_back(TrueRun(ReadFile(path)));
    if (runs.size() < 4 || runs[0].score <= 0) throw std::runtime_error("no level demos, or the checker gives no outcome");
    return runs;
  }();
  return demos;
}

json Body(const Reply& reply) { return json::parse(reply.body, nullptr, false); }

class ServerApi : public ::testing::Test {
 protected:
  explicit ServerApi(std::vector<std::string> options = {"--allow-origin", "http://allowed.example"})
      : server(std::move(options)) {}
  void SetUp() override {
    if (getenv("POGWIN_TEST_POSTGRES")) {
      postgres = FreshPostgresDatabase();
      ASSERT_FALSE(postgres.empty()) << "no database made in the cluster of POGWIN_TEST_POSTGRES";
      server.AddOptions({"--postgres", postgres});
    }
    ASSERT_TRUE(server.Start()) << server.Log();
    base = server.Url();
  }
  std::string Account(const std::string& name, const std::string& secret = kSecret) {
    EXPECT_EQ(CreateAccount(base, name, secret), 201);
    const std::string token = Login(base, name, secret);
    EXPECT_FALSE(token.empty());
    return token;
  }
  Reply Submit(const std::string& token, const std::string& name, const PlayedRun& run, int week = 264) {
    return Post(base + "/v1/weeks/" + std::to_string(week) + "/scores",
                SubmissionBody(name, run.score, run.level, run.lives, run.replay), {"Authorization: Bearer " + token});
  }
  json Table(const std::string& query = "") { return Body(Get(base + "/v1/weeks/264/scores" + query)); }

  ServerProcess server;
  std::string base;
  std::string postgres;   // the database's conninfo when the tests run on PostgreSQL
};

TEST_F(ServerApi, AccountsAndSessions) {
  EXPECT_EQ(CreateAccount(base, "ptess01", kSecret), 201);
  EXPECT_EQ(CreateAccount(base, "ptess01", kOtherSecret), 409) << "a taken name";
  EXPECT_EQ(CreateAccount(base, "ptess02", kSecret), 201) << "another player's account, the same secret";

  const Reply session = Post(base + "/v1/sessions", json{{"name", "ptess01"}, {"secret", kSecret}}.dump());
  ASSERT_EQ(session.status, 200);
  EXPECT_EQ(Body(session)["token"].get<std::string>().size(), 64u);
  EXPECT_GT(Body(session)["expires"].get<long long>(), 0);
  EXPECT_EQ(Post(base + "/v1/sessions", json{{"name", "ptess01"}, {"secret", kOtherSecret}}.dump()).status, 401);
  EXPECT_EQ(Post(base + "/v1/sessions", json{{"name", "pnobody"}, {"secret", kSecret}}.dump()).status, 401);
}

TEST_F(ServerApi, MalformedBodiesAre400WithAReadableError) {
  const std::vector<std::string> bodies = {
      "", "not json", "[]", "{\"name\":\"ptess01\"}", "{\"name\":\"ptess01\",\"secret\":5}",
      "{\"name\":\"ptess01\",\"secret\":\"short\"}", "{\"name\":\"PTESS\",\"secret\":\"" + kSecret + "\"}",
      // Names carrying SQL: refused by the name rules before any database sees them.
      "{\"name\":\"x'; DROP TABLE accounts;--\",\"secret\":\"" + kSecret + "\"}",
      "{\"name\":\"ptess01\",\"secret\":\"" + kSecret + "\"" + std::string(10, ' ') + "," + "\"x\":" +
          std::string(100, '[') + std::string(100, ']') + "}",
      "{\"name\":\"ptess01\",\"secret\":\"" + kSecret + "\""};
  for (const char* path : {"/v1/accounts", "/v1/sessions"})
    for (const auto& body : bodies) {
      const Reply reply = Post(base + path, body);
      EXPECT_EQ(reply.status, 400) << path << " " << body;
      EXPECT_TRUE(Body(reply)["error"].is_string()) << reply.body;
    }
  // Nothing of them made an account.
  EXPECT_EQ(CreateAccount(base, "ptess01", kSecret), 201);

  const std::string token = Login(base, "ptess01", kSecret);
  const PlayedRun& run = Demos()[0];
  const std::vector<std::string> submissions = {
      "{}", "{\"record\":{}}",
      SubmissionBody("Tess", run.score, run.level, run.lives, ""),
      SubmissionBody("Tess|7", run.score, run.level, run.lives, run.replay),   // '|' shifts a score line's fields
      SubmissionBody(std::string(25, 'T'), run.score, run.level, run.lives, run.replay),
      SubmissionBody("Tess", -1, run.level, run.lives, run.replay),
      SubmissionBody("Tess\n", run.score, run.level, run.lives, run.replay),
      SubmissionBody("Tess", run.score, run.level, run.lives, run.replay, "12|3")};
  for (const auto& body : submissions)
    EXPECT_EQ(Post(base + "/v1/weeks/264/scores", body, {"Authorization: Bearer " + token}).status, 400) << body;
  EXPECT_EQ(Table()["total"], 0);
}

TEST_F(ServerApi, SubmitRanksAndStoresEachRecordOnce) {
  const std::string tess = Account("ptess01"), other = Account("ptess02");
  const PlayedRun& first = Demos()[0];
  Reply reply = Submit(tess, "Tess", first);
  ASSERT_EQ(reply.status, 201) << reply.body;
  EXPECT_EQ(Body(reply)["rank"], 1);
  const long long id = Body(reply)["id"];

  reply = Submit(tess, "Tess", first);
  EXPECT_EQ(reply.status, 200) << "sent again: already there";
  EXPECT_EQ(Body(reply)["id"], id);
  EXPECT_EQ(Body(reply)["rank"], 1);
  EXPECT_EQ(Submit(other, "Tess", first).status, 409) << "another account's copy of the record";

  // A better score goes ahead of it; a record of the same score after it.
  const PlayedRun* better = nullptr;
  for (const PlayedRun& run : Demos())
    if (run.score > first.score) better = &run;
  ASSERT_NE(better, nullptr);
  reply = Submit(other, "Tess", *better);
  ASSERT_EQ(reply.status, 201) << reply.body;
  EXPECT_EQ(Body(reply)["rank"], 1);
  EXPECT_EQ(Submit(tess, "Tess", first).status, 200);
  EXPECT_EQ(Body(Submit(tess, "Tess", first))["rank"], 2);

  const json table = Table();
  ASSERT_EQ(table["total"], 2);
  ASSERT_EQ(table["scores"].size(), 2u);
  EXPECT_EQ(table["scores"][0]["score"], better->score);
  EXPECT_EQ(table["scores"][1]["id"], id);
  EXPECT_EQ(table["scores"][1]["rank"], 2);
  EXPECT_EQ(table["scores"][1]["name"], "Tess");
  EXPECT_EQ(table["scores"][1]["level"], first.level);
  EXPECT_EQ(table["scores"][1]["replay"], "/v1/weeks/264/replays/" + std::to_string(id));
}

TEST_F(ServerApi, TableAroundAndReplaysThatResimulate) {
  const std::string token = Account("ptess01");
  // A name of SQL, stored and found as the text it is.
  const std::string sqlName = "'; DROP TABLE records;--";
  const std::vector<std::string> names = {"Ada", "Zoë", sqlName, "Tess"};
  for (size_t i = 0; i < Demos().size(); ++i)
    ASSERT_EQ(Submit(token, names[i % names.size()], Demos()[i]).status, 201) << i;
  const long long total = static_cast<long long>(Demos().size());

  EXPECT_EQ(Table()["total"], total);
  EXPECT_EQ(Table()["scores"].size(), std::min<size_t>(25, Demos().size()));
  const json page = Table("?offset=2&limit=3");
  ASSERT_EQ(page["scores"].size(), 3u);
  EXPECT_EQ(page["scores"][0]["rank"], 3);
  const json best = Table();
  long long before = best["scores"][0]["score"];
  for (const auto& row : best["scores"]) {
    EXPECT_LE(row["score"].get<long long>(), before) << "best first";
    before = row["score"];
  }
  for (const std::string query : {"?limit=101", "?limit=0", "?offset=-1", "?limit=x"})
    EXPECT_EQ(Get(base + "/v1/weeks/264/scores" + query).status, 400) << query;

  for (const std::string& name : names) {
    const Reply around = Get(base + "/v1/weeks/264/scores/around/" + UrlEncode(name) + "?limit=5");
    ASSERT_EQ(around.status, 200) << name;
    bool found = false;
    const json rows = Body(around)["scores"];
    for (const auto& row : rows) found = found || row["name"] == name;
    EXPECT_TRUE(found) << name;
    EXPECT_LE(Body(around)["scores"].size(), 5u);
  }
  EXPECT_EQ(Get(base + "/v1/weeks/264/scores/around/Nobody").status, 404);

  // Every listed replay is the text sent, and re-simulates to its row.
  const json all = Table("?limit=100");
  for (const auto& row : all["scores"]) {
    const Reply replay = Get(base + row["replay"].get<std::string>());
    ASSERT_EQ(replay.status, 200);
    EXPECT_EQ(replay.headers.at("content-type").substr(0, 10), "text/plain");
    const std::string outcome = TrueOutcome(replay.body);
    EXPECT_EQ(outcome.substr(0, outcome.find(' ')), std::to_string(row["score"].get<long long>()));
  }
  EXPECT_EQ(Get(base + "/v1/weeks/264/replays/999999").status, 404);
  EXPECT_EQ(Table()["total"], total) << "the table still there after the SQL name";
}

TEST_F(ServerApi, ForgedSubmissionsAre422AndStoreNothing) {
  const std::string token = Account("ptess01");
  const PlayedRun& run = Demos()[0];
  PlayedRun raised = run;
  raised.score += 50;
  PlayedRun moreLives = run;
  moreLives.lives += 1;

  // One key changed: the first jump of the input made a run to the left,
  // which the game's own step plays to another end.
  PlayedRun changed = run;
  const size_t jump = changed.replay.find(" J\n");
  ASSERT_NE(jump, std::string::npos);
  changed.replay.replace(jump, 3, " L\n");
  ASSERT_NE(TrueOutcome(changed.replay), TrueOutcome(run.replay)) << "the changed key must change the game";

  PlayedRun unknownLetter = run;
  unknownLetter.replay.replace(jump, 3, " Q\n");
  PlayedRun noStart = run;
  noStart.replay = "# Level: 999\n10 R\n";

  for (const PlayedRun* forged : {&raised, &moreLives, &changed, &unknownLetter, &noStart}) {
    const Reply reply = Submit(token, "Tess", *forged);
    EXPECT_EQ(reply.status, 422) << reply.body;
    EXPECT_EQ(Body(reply)["error"], "Replay differs");
  }
  EXPECT_EQ(Table()["total"], 0);
  EXPECT_EQ(Submit(token, "Tess", run).status, 201) << "the true record is taken";
}

// The replay as another copy of the game would carry it: its comments and
// record notes edited, a note added, CRLF line endings, a run split in two.
std::string SameGameOtherText(const std::string& replay) {
  std::string text = "# Name: Someone Else\n# sent from a laptop\n";
  std::istringstream lines(replay);
  bool split = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    if (line[0] == '#' && line.rfind("# Level:", 0) != 0) line = "# edited: " + line.substr(1);
    long long frames = 0;
    char flags[16] = {};
    if (!split && line[0] != '#' && std::sscanf(line.c_str(), "%lld %15s", &frames, flags) == 2 && frames >= 2) {
      text += std::to_string(frames - 1) + " " + flags + "\r\n1 " + flags + "\r\n";
      split = true;
      continue;
    }
    text += line + "\r\n";
  }
  return text + "\r\n# the end\r\n";
}

TEST_F(ServerApi, TheSameGameWithOtherCommentsIsOneRecord) {
  const std::string tess = Account("ptess01"), other = Account("ptess02");
  const PlayedRun& run = Demos()[0];
  Reply reply = Submit(tess, "Tess", run);
  ASSERT_EQ(reply.status, 201) << reply.body;
  const long long id = Body(reply)["id"];

  PlayedRun edited = run;
  edited.replay = SameGameOtherText(run.replay);
  ASSERT_NE(edited.replay, run.replay);
  ASSERT_EQ(TrueOutcome(edited.replay), TrueOutcome(run.replay)) << "the edits must leave the game as it was";
  reply = Submit(tess, "Tess", edited);
  EXPECT_EQ(reply.status, 200) << "the same game, other comments: already there. " << reply.body;
  EXPECT_EQ(Body(reply)["id"], id);
  EXPECT_EQ(Submit(other, "Ann", edited).status, 409) << "the same game from another account";

  // Forged claims on the game there: its own text, and the edited one.
  for (const std::string& text : {run.replay, edited.replay}) {
    PlayedRun raised = run;
    raised.replay = text;
    raised.score += 50;
    reply = Submit(tess, "Tess", raised);
    EXPECT_EQ(reply.status, 422) << reply.body;
    EXPECT_EQ(Body(reply)["error"], "Replay differs");
  }

  // One input changed under the same edits is another game: re-simulated and refused.
  PlayedRun changed = edited;
  const size_t jump = changed.replay.find(" J\r\n");
  ASSERT_NE(jump, std::string::npos);
  changed.replay.replace(jump, 4, " L\r\n");
  EXPECT_EQ(Submit(tess, "Tess", changed).status, 422);
  // ...and with its true outcome claimed, a record of its own.
  const PlayedRun changedTrue = TrueRun(changed.replay);
  reply = Submit(tess, "Tess", changedTrue);
  EXPECT_EQ(reply.status, 201) << reply.body;
  EXPECT_NE(Body(reply)["id"], id);
  EXPECT_EQ(Table()["total"], 2);
}

// Records kept before each had its game's value: the server fills it in at
// its next start, so their edited copies are found as already there too.
TEST_F(ServerApi, OlderRecordsGetTheirGameAtTheNextStart) {
  const std::string tess = Account("ptess01");
  const PlayedRun& run = Demos()[1];
  Reply reply = Submit(tess, "Tess", run);
  ASSERT_EQ(reply.status, 201) << reply.body;
  const long long id = Body(reply)["id"];
  server.Stop();
  ASSERT_TRUE(ForgetGameValues(server.Folder() + "/scores.db", postgres));
  ASSERT_TRUE(server.Start()) << server.Log();
  base = server.Url();
  EXPECT_NE(server.Log().find("1 older records given their game's value"), std::string::npos) << server.Log();

  PlayedRun edited = run;
  edited.replay = SameGameOtherText(run.replay);
  reply = Submit(Login(base, "ptess01", kSecret), "Tess", edited);
  EXPECT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(Body(reply)["id"], id);
  EXPECT_EQ(Table()["total"], 1);
}

TEST_F(ServerApi, SubmissionsNeedASessionAndAWeekWithAChecker) {
  const std::string token = Account("ptess01");
  const PlayedRun& run = Demos()[0];
  EXPECT_EQ(Submit("", "Tess", run).status, 401);
  EXPECT_EQ(Submit(std::string(64, 'a'), "Tess", run).status, 401);
  EXPECT_EQ(Post(base + "/v1/weeks/264/scores", SubmissionBody("Tess", run.score, run.level, run.lives, run.replay))
                .status,
            401);
  // Weeks 7 and 299 have no checker at all; week 265's checker does not
  // take another week's game for its own.
  for (const int week : {7, 299}) {
    const Reply reply = Submit(token, "Tess", run, week);
    EXPECT_EQ(reply.status, 404) << week;
    EXPECT_EQ(Body(reply)["error"], "No checker for this week");
  }
  EXPECT_EQ(Submit(token, "Tess", run, 265).status, 422);
  EXPECT_EQ(Get(base + "/v1/weeks/0/scores").status, 404);
  EXPECT_EQ(Get(base + "/v1/nothing").status, 404);
  EXPECT_EQ(Get(base + "/v1/accounts").status, 405);
  EXPECT_EQ(Table()["total"], 0);
}

TEST_F(ServerApi, OversizedBodiesAre413) {
  const std::string token = Account("ptess01");
  const Reply small = Post(base + "/v1/sessions", std::string(5000, ' '));
  EXPECT_EQ(small.status, 413);
  EXPECT_TRUE(Body(small)["error"].is_string());
  // Longer than the longest game's replay could be.
  const std::string huge(12u << 20, 'x');
  EXPECT_EQ(Post(base + "/v1/weeks/264/scores", huge, {"Authorization: Bearer " + token}).status, 413);
  EXPECT_EQ(Get(base + "/v1/health").status, 200);
}

TEST_F(ServerApi, WrongSecretsRepeatedAre429) {
  EXPECT_EQ(CreateAccount(base, "ptess01", kSecret), 201);
  long last = 0;
  int tries = 0;
  for (; tries < 40 && last != 429; ++tries)
    last = Post(base + "/v1/sessions", json{{"name", "ptess01"}, {"secret", kOtherSecret}}.dump()).status;
  EXPECT_EQ(last, 429);
  EXPECT_LE(tries, 20);
  // Even the right secret waits now.
  EXPECT_EQ(Post(base + "/v1/sessions", json{{"name", "ptess01"}, {"secret", kSecret}}.dump()).status, 429);
}

// Two server processes on one table share the wrong secrets' allowance
// (10 at once per account name): sent to each in turn, the guesses are
// refused once the two together have had it, not twice as many.
TEST_F(ServerApi, WrongSecretsAreCountedAcrossProcesses) {
  ServerProcess second(postgres.empty() ? std::vector<std::string>{} : std::vector<std::string>{"--postgres", postgres},
                       server.Folder());
  ASSERT_TRUE(second.Start()) << second.Log();
  ASSERT_EQ(CreateAccount(base, "ptess01", kSecret), 201);
  const std::vector<std::string> servers = {base, second.Url()};
  std::vector<long> statuses;
  for (int i = 0; i < 16; ++i)
    statuses.push_back(
        Post(servers[i % 2] + "/v1/sessions", json{{"name", "ptess01"}, {"secret", kOtherSecret}}.dump()).status);
  const long refused = std::count(statuses.begin(), statuses.end(), 429);
  EXPECT_GE(refused, 3) << "16 wrong secrets over two processes; the allowance is 10 in all";
  EXPECT_EQ(statuses.back(), 429);
  for (const std::string& url : servers)
    EXPECT_EQ(Post(url + "/v1/sessions", json{{"name", "ptess01"}, {"secret", kSecret}}.dump()).status, 429) << url;
}

TEST_F(ServerApi, CorsOnlyForAllowedOrigins) {
  Reply reply = Get(base + "/v1/health", {"Origin: http://allowed.example"});
  EXPECT_EQ(reply.headers["access-control-allow-origin"], "http://allowed.example");
  reply = Get(base + "/v1/health", {"Origin: http://elsewhere.example"});
  EXPECT_EQ(reply.headers.count("access-control-allow-origin"), 0u);

  reply = Send("OPTIONS", base + "/v1/sessions", "",
               {"Origin: http://allowed.example", "Access-Control-Request-Method: POST"});
  EXPECT_EQ(reply.status, 204);
  EXPECT_EQ(reply.headers["access-control-allow-origin"], "http://allowed.example");
  EXPECT_NE(reply.headers["access-control-allow-headers"].find("Authorization"), std::string::npos);
  reply = Send("OPTIONS", base + "/v1/sessions", "",
               {"Origin: http://elsewhere.example", "Access-Control-Request-Method: POST"});
  EXPECT_EQ(reply.status, 403);
  EXPECT_EQ(reply.headers.count("access-control-allow-origin"), 0u);
}

// Killed with -9 while submissions are on their way: every one answered 201
// or 200 is there after the restart, and sent again, none is there twice.
class ServerKilled : public ServerApi {
 protected:
  ServerKilled() : ServerApi({"--submit-burst", "100000", "--submit-rate", "100000", "--write-burst", "100000",
                              "--write-rate", "100000"}) {}
};

TEST_F(ServerKilled, EveryAnsweredRecordSurvivesOnce) {
  const std::string token = Account("ptess01");
  // Copies of the demos, each its own game (idle frames apart): about a
  // hundred, or as many as POGWIN_KILL_SUBMISSIONS asks (the benchmark's 1,000).
  const char* wanted = getenv("POGWIN_KILL_SUBMISSIONS");
  const size_t count = wanted ? std::strtoul(wanted, nullptr, 10) : 96;
  std::vector<PlayedRun> runs;
  for (int copy = 0; runs.size() < count; ++copy)
    for (const PlayedRun& demo : Demos()) {
      if (runs.size() == count) break;
      // Each its own game: idle frames after the demo's route (a note
      // alone would make the same game).
      runs.push_back(TrueRun(demo.replay + std::to_string(copy + 1) + " -\n"));
    }
  std::mutex mutex;
  std::map<size_t, long long> answered;   // run -> id
  std::atomic<size_t> next{0};
  std::atomic<bool> killed{false};
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([&] {
      for (size_t i; (i = next++) < runs.size();) {
        const Reply reply = Submit(token, "Tess", runs[i]);
        if (reply.status == 201 || reply.status == 200) {
          std::lock_guard lock(mutex);
          answered[i] = Body(reply)["id"];
        }
      }
    });
  for (int wait = 0; wait < 3000 + static_cast<int>(count) * 20; ++wait) {
    {
      std::lock_guard lock(mutex);
      if (answered.size() >= runs.size() / 3) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  server.Kill9();
  killed = true;
  for (auto& sender : senders) sender.join();
  ASSERT_GE(answered.size(), runs.size() / 3);
  ASSERT_LT(answered.size(), runs.size()) << "killed only after everything was sent";
  std::printf("answered 201/200 before the kill: %zu of %zu\n", answered.size(), runs.size());

  ASSERT_TRUE(server.Start()) << server.Log();
  base = server.Url();
  std::set<long long> listed;
  for (long long offset = 0;; offset += 100) {
    const json page = Table("?limit=100&offset=" + std::to_string(offset));
    for (const auto& row : page["scores"]) EXPECT_TRUE(listed.insert(row["id"].get<long long>()).second);
    if (page["scores"].size() < 100) break;
  }
  for (const auto& [run, id] : answered) EXPECT_EQ(listed.count(id), 1u) << "answered record " << run << " lost";

  // The client sends everything again: the answered ones are already there.
  const std::string again = Login(base, "ptess01", kSecret);
  for (size_t i = 0; i < runs.size(); ++i) {
    const Reply reply = Submit(again, "Tess", runs[i]);
    if (answered.count(i)) {
      EXPECT_EQ(reply.status, 200) << i;
      EXPECT_EQ(Body(reply)["id"], answered[i]);
    } else {
      EXPECT_TRUE(reply.status == 201 || reply.status == 200) << i << ": " << reply.body;
    }
  }
  EXPECT_EQ(Table()["total"], static_cast<long long>(runs.size())) << "each record once";
}

// Two server processes on one table (SQLite's file, or PostgreSQL's
// database): the table pages one keeps between writes never hide a record
// the other stored. SQLite's are dropped at the other's commit; PostgreSQL's
// are kept a second at most.
TEST_F(ServerApi, PagesKeptBetweenWritesSeeTheOtherProcessesRecords) {
  ServerProcess second(postgres.empty() ? std::vector<std::string>{} : std::vector<std::string>{"--postgres", postgres},
                       server.Folder());
  ASSERT_TRUE(second.Start()) << second.Log();
  const std::string other = second.Url();
  const std::string tess = Account("ptess01");
  const auto total = [](const std::string& url) {
    return Body(Get(url + "/v1/weeks/264/scores"))["total"].get<long long>();
  };
  for (int i = 0; i < 3; ++i) ASSERT_EQ(total(other), 0);   // the empty page kept there

  for (size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(Submit(tess, "Tess", Demos()[i]).status, 201);
    long long seen = total(other);
    // PostgreSQL: within its second (and a margin for a loaded machine).
    for (int wait = 0; !postgres.empty() && seen != static_cast<long long>(i + 1) && wait < 30; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      seen = total(other);
    }
    EXPECT_EQ(seen, static_cast<long long>(i + 1)) << "the other process's page after record " << i;
    EXPECT_EQ(total(base), static_cast<long long>(i + 1));
  }
}

// Two server processes on one PostgreSQL database, as behind a load
// balancer: a session made by one is good at the other, and the same record
// sent to both at once is stored once.
TEST_F(ServerApi, TwoProcessesShareOneTable) {
  if (postgres.empty()) GTEST_SKIP() << "SQLite keeps its table for one process; set POGWIN_TEST_POSTGRES";
  ServerProcess second({"--postgres", postgres});
  ASSERT_TRUE(second.Start()) << second.Log();
  const std::string other = second.Url();

  ASSERT_EQ(CreateAccount(base, "ptess01", kSecret), 201);
  EXPECT_EQ(CreateAccount(other, "ptess01", kSecret), 409);
  ASSERT_EQ(CreateAccount(other, "ptess02", kSecret), 201);
  const std::string tess = Login(other, "ptess01", kSecret), rival = Login(base, "ptess02", kSecret);
  ASSERT_FALSE(tess.empty());
  ASSERT_FALSE(rival.empty());

  for (size_t i = 0; i < 6; ++i) {
    PlayedRun run = Demos()[i];
    // Each account sends the same record to a different process at once:
    // exactly one is taken, the other told it is another account's.
    std::vector<long> statuses(4);
    std::vector<std::thread> senders;
    const std::vector<std::pair<std::string, std::string>> sends = {
        {base, tess}, {other, tess}, {base, rival}, {other, rival}};
    for (size_t s = 0; s < sends.size(); ++s)
      senders.emplace_back([&, s] {
        statuses[s] = Post(sends[s].first + "/v1/weeks/264/scores",
                           SubmissionBody("Tess", run.score, run.level, run.lives, run.replay),
                           {"Authorization: Bearer " + sends[s].second})
                          .status;
      });
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 201), 1) << i;
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), 2) << i << ": the other account's two";
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1) << i << ": the winner's second copy";
  }
  EXPECT_EQ(Table()["total"], 6);
  EXPECT_EQ(Body(Get(other + "/v1/weeks/264/scores"))["total"], 6);
}

}  // namespace
}  // namespace server_test
