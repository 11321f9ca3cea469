// The world table's client against a small HTTP responder on 127.0.0.1:
// the account it makes, the outbox that keeps records through an
// unreachable server and a restart, what each answer does to a record, and
// the messages read from any text.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <mutex>
#include <thread>

#include "app/title_pages.h"
#include "online/account.h"
#include "online/outbox.h"
#include "online/score_client.h"
#include "online/wire.h"
#include "platform/platform.h"
#include "scores/score_table.h"
#include "screens/world_page.h"
#include "util/game_identity.h"

namespace {
// Keeps the parts of one request the tests check: the method and path from the request line, the
// value of the Authorization header, and every byte after the blank line that ends the headers.
struct Seen {
  std::string method, path, authorization, body;
};
// Sent back with a fixed reason phrase "X", a Content-Length of the body's size and Connection:
// close.
struct Reply {
  int status;
  std::string body;
};

// Answers one request per connection, as `answer` says, and keeps what it saw.
class Responder {
 public:
  // Binds to loopback with port 0, so the kernel picks a free port; getsockname then reads that
  // port back for Url(). The serving thread starts last, after fd_ and port_ are set, because Loop
  // reads fd_.
  explicit Responder(std::function<Reply(const Seen&)> answer) : answer_(std::move(answer)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 8);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Loop(); });
  }
  // The flag is set before the join: Loop polls with a 20 ms timeout, so it sees stop_ soon after
  // the last connection. The listening socket is closed only once the thread can no longer accept
  // on it.
  ~Responder() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  // Has no trailing slash; one test adds "/" itself when it sets the server, and the others use
  // this form as it is.
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Returns a copy under the lock, because the serving thread may still be appending to seen_.
  std::vector<Seen> SeenSoFar() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  // Serves one connection at a time. It reads until the headers and Content-Length body bytes have
  // arrived, or the peer closes, then records the request, answers and closes. Example: headers
  // ending at offset 100 with Content-Length 20 stop the reading once 124 bytes are in.
  void Loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // A timeout or an error only loops back to test stop_; the 20 ms bound keeps the
      // destructor's join short.
      if (poll(&p, 1, 20) <= 0) continue;
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string in;
      char buffer[4096];
      size_t headerEnd = std::string::npos, need = 0;
      for (;;) {
        // The 4 skips the "\r\n\r\n" itself; need counts only body bytes.
        if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + need) break;
        const ssize_t n = read(c, buffer, sizeof buffer);
        if (n <= 0) break;
        in.append(buffer, static_cast<size_t>(n));
        // The header end is looked for only until it is found. The Content-Length match is exact
        // and case-sensitive. A header spelled otherwise leaves need at 0, so the body is only
        // what arrived with the headers.
        if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
          const size_t at = in.find("Content-Length: ");
          // 16 is the length of "Content-Length: "; stoul stops at the "\r" after the digits.
          if (at != std::string::npos && at < headerEnd) need = std::stoul(in.substr(at + 16));
        }
      }
      Seen seen;
      // The path is the text between the first two spaces, query string included. The fake
      // server's prefix tests on "...scores?" rely on that.
      const size_t space = in.find(' '), space2 = in.find(' ', space + 1);
      seen.method = in.substr(0, space);
      seen.path = in.substr(space + 1, space2 - space - 1);
      const size_t auth = in.find("Authorization: ");
      // 15 is the length of "Authorization: ". The value runs to its line end, e.g. "Bearer tok"
      // followed by the account name.
      if (auth != std::string::npos && auth < headerEnd) seen.authorization = in.substr(auth + 15, in.find("\r\n", auth) - auth - 15);
      // If the headers never ended, body stays empty.
      if (headerEnd != std::string::npos) seen.body = in.substr(headerEnd + 4);
      Reply reply;
      {
        // The request is in seen_ before answer_ runs. Both happen under mutex_, so SeenSoFar
        // never sees a half-written entry.
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(seen);
        reply = answer_(seen);
      }
      // The explicit length and Connection: close tell the client where the reply ends and that
      // the socket carries nothing more.
      const std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                              std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
      (void)!write(c, out.data(), out.size());
      close(c);
    }
  }
  std::function<Reply(const Seen&)> answer_;
  // port_ is the kernel-chosen port read back in the constructor.
  int fd_ = -1, port_ = 0;
  // Atomic because the test thread writes it and the serving thread reads it.
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::thread thread_;
};

// A server that knows accounts, sessions and one week's records.
struct FakeServer {
  // Name to secret. Filled by POST /v1/accounts and checked by POST /v1/sessions.
  std::map<std::string, std::string> accounts;
  int submitStatus = 201;   // what a submission gets
  std::string submitBody = R"({"rank":3,"id":7})";
  // Routes by method and by exact path or path prefix. A session with a matching secret gets the
  // token "tok" + name, and the submission route checks only that prefix. A second account with a
  // known name gets 409. Anything unmatched gets 404.
  Reply operator()(const Seen& s) {
    if (s.method == "POST" && (s.path == "/v1/accounts" || s.path == "/v1/sessions")) {
      // With a null callback and exceptions off, bad JSON gives a discarded value, which is_object
      // rejects, so the answer is 400.
      const nlohmann::json body = nlohmann::json::parse(s.body, nullptr, false);
      if (!body.is_object() || !body["name"].is_string() || !body["secret"].is_string()) return {400, "{}"};
      const std::string name = body["name"], secret = body["secret"];
      if (s.path == "/v1/accounts") {
        if (accounts.count(name)) return {409, R"({"error":"Name taken"})"};
        accounts[name] = secret;
        return {201, "{}"};
      }
      // The token carries the account name, so a test can tell which account's session made a
      // submission.
      if (accounts.count(name) && accounts[name] == secret) return {200, R"({"token":"tok)" + name + R"(","expires":9999999999})"};
      return {401, R"({"error":"Wrong name or secret"})"};
    }
    if (s.method == "POST" && s.path == "/v1/weeks/265/scores") {
      // Only the "Bearer tok" prefix is checked, not which account holds the token.
      if (s.authorization.rfind("Bearer tok", 0) != 0) return {401, R"({"error":"No session"})"};
      return {submitStatus, submitBody};
    }
    // Ignores the query string and always returns the same two rows, ranked 1 and 2.
    if (s.method == "GET" && s.path.rfind("/v1/weeks/265/scores?", 0) == 0)
      return {200, R"({"scores":[{"rank":1,"id":4,"name":"Tess","score":900,"level":0,"timestamp":"1800000000","replay":"/v1/weeks/265/replays/4"},{"rank":2,"id":5,"name":"Ann","score":800,"level":0,"timestamp":"1800000001","replay":"/v1/weeks/265/replays/5"}],"total":2})"};
    // The player's place always answers "No record", so around stays empty in these tests.
    if (s.method == "GET" && s.path.rfind("/v1/weeks/265/scores/around/", 0) == 0) return {404, R"({"error":"No record"})"};
    return {404, R"({"error":"Not found"})"};
  }
};

// Each test runs in a fresh temporary folder, named by process id, that is made the current
// directory, so relative paths such as "outbox/..." land there. The game is week 265, and its
// server is used unless POGWIN_SCORE_SERVER overrides it.
class ScoreClient : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("score_client_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    before_ = std::filesystem::current_path();
    // Set after the folder exists. TearDown restores before_ before removing folder_, so the
    // process never sits in a deleted directory.
    std::filesystem::current_path(folder_);
    GameDescription game;
    game.week = 265;
    game.name = "Test";
    game.key = "ABCDEFGH";
    game.actionLetters = "LRZ";
    game.worldTable = true;
    game.scoreServer = "http://127.0.0.1:9";   // nothing listens there
    HostGame(game);
    MakeScoreTables();
    ScoreFolderEntered = true;
    // Clears any value from the environment, so only a test's own setenv can redirect the client.
    unsetenv("POGWIN_SCORE_SERVER");
  }
  void TearDown() override {
    // Nothing left under way for the next test.
    for (int i = 0; i < 500 && plat::HttpRequestPending(); ++i) {
      plat::HttpResponse r;
      if (plat::TakeHttpResponse(r)) break;
      usleep(10000);
    }
    unsetenv("POGWIN_SCORE_SERVER");
    std::filesystem::current_path(before_);
    std::filesystem::remove_all(folder_);
  }
  // Steps the client (as frames would) until done() or five seconds pass.
  static bool StepUntil(const std::function<bool()>& done) {
    // 500 steps with 10 ms sleeps make the five seconds. done() is checked after every step, the
    // first included.
    for (int i = 0; i < 500; ++i) {
      StepScoreClient();
      if (done()) return true;
      usleep(10000);
    }
    return false;
  }
  // Every queued record has lives 2 and the same short replay; later tests look for both in the
  // request body.
  static void Queue(const std::string& name, long long score, int64_t timestamp) {
    Submission s;
    s.name = name;
    s.score = score;
    s.lives = 2;
    s.timestamp = timestamp;
    s.replay = "# Seed: 5\n# Lives: 2\n30 -\n12 R\n";
    ASSERT_TRUE(KeepInOutbox(s));
  }
  std::filesystem::path folder_, before_;
};

// Matches substrings, so a notice with more text, such as a rank, still counts.
bool Has(const std::vector<std::string>& notices, const std::string& text) {
  for (const std::string& n : notices)
    if (n.find(text) != std::string::npos) return true;
  return false;
}
}  // namespace

// Two calls must give different pairs, a 25-character name and a 32-character secret. Both must
// survive CleanAccountTexts unchanged.
TEST(GameAccount, RandomBase32ThatTheFrontEndsCleaningLeavesWhole) {
  std::string name1, secret1, name2, secret2;
  ASSERT_TRUE(MakeAccount(name1, secret1));
  ASSERT_TRUE(MakeAccount(name2, secret2));
  EXPECT_TRUE(IsGameAccount(name1, secret1));
  EXPECT_EQ(name1.size(), 25u);
  EXPECT_EQ(secret1.size(), 32u);
  EXPECT_NE(name1, name2) << "two machines, two accounts";
  EXPECT_NE(secret1, secret2);
  OnlineUser = name1;
  OnlinePassword = secret1;
  CleanAccountTexts();
  EXPECT_EQ(OnlineUser, name1);
  EXPECT_EQ(OnlinePassword, secret1);
  // Every character of the alphabet shows up over enough draws: none is left out or favoured away.
  const std::string many = RandomBase32(4000);
  // 4000 draws over 32 letters average 125 per letter, so a letter that never appears fails the
  // test.
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz234567")) EXPECT_NE(many.find(c), std::string::npos) << c;

  const struct {
    const char* name;
    const char* secret;
  } others[] = {{"tess", "hunter2"}, {"", ""}, {"paaaaaaaaaaaaaaaaaaaaaaaa", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
                {"qaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
                {"paaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1"}};
  // Each pair must be refused: a hand-made pair, empty texts, and 25/32-character pairs off the
  // game's shape. The last secret holds '1', which is not in the alphabet above.
  for (const auto& o : others) EXPECT_FALSE(IsGameAccount(o.name, o.secret)) << o.name << " " << o.secret;
}

// Two records in the same second get file names one apart. The stored timestamp stays as given, as
// the check on files[1] shows.
TEST_F(ScoreClient, TheOutboxKeepsARecordWholeAndEachInAFileOfItsOwn) {
  Queue("Tess", 450, 1800000000);
  Queue("Tess", 460, 1800000000);   // the same second: the next name
  const std::vector<std::string> files = OutboxFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "outbox/1800000000.send");
  EXPECT_EQ(files[1], "outbox/1800000001.send");
  Submission read;
  ASSERT_TRUE(ReadOutboxFile(files[1], read));
  EXPECT_EQ(read.name, "Tess");
  EXPECT_EQ(read.score, 460);
  EXPECT_EQ(read.lives, 2);
  EXPECT_EQ(read.timestamp, 1800000000);
  EXPECT_EQ(read.replay, "# Seed: 5\n# Lives: 2\n30 -\n12 R\n");
  // A damaged file does not read, whatever is left of it.
  for (const char* damaged : {"", "{\"name\":\"Tess\"}", "not json\n30 -", "{\"name\":\"T\",\"score\":\"9\",\"level\":0,\"lives\":1,\"timestamp\":\"1\"}"}) {
    std::ofstream("outbox/bad.send") << damaged;
    Submission s;
    EXPECT_FALSE(ReadOutboxFile("outbox/bad.send", s)) << damaged;
  }
}

// RecordsWaiting is checked after the second start, which follows the Queue. The expected requests
// are: a session refused for want of an account, then the account, a session, and the submission.
TEST_F(ScoreClient, ARecordMakesTheAccountLogsInAndIsSentOnce) {
  FakeServer server;
  Responder responder(std::ref(server));
  setenv("POGWIN_SCORE_SERVER", (responder.Url() + "/").c_str(), 1);
  StartScoreClient();
  Queue("Tess", 450, 1800000000);
  StartScoreClient();
  ASSERT_EQ(RecordsWaiting(), 1u);
  ASSERT_TRUE(StepUntil([] { return RecordsWaiting() == 0; }));
  std::vector<std::string> notices = TakeScoreClientNotices();
  EXPECT_TRUE(Has(notices, "Sent to the World Table: Rank 3"));
  EXPECT_TRUE(OutboxFiles().empty());
  EXPECT_TRUE(IsGameAccount(OnlineUser, OnlinePassword));
  // The account was kept in the score file before the server heard of it.
  const std::string user = OnlineUser, secret = OnlinePassword;
  // Resets the tables and reads the score file again, so the pair compared next comes from the
  // file, not from memory.
  MakeScoreTables();
  ASSERT_TRUE(LoadScores().ok);
  EXPECT_EQ(OnlineUser, user);
  EXPECT_EQ(OnlinePassword, secret);

  const std::vector<Seen> seen = responder.SeenSoFar();
  std::vector<std::string> asked;
  for (const Seen& s : seen) asked.push_back(s.method + " " + s.path);
  const std::vector<std::string> expected = {"POST /v1/sessions", "POST /v1/accounts", "POST /v1/sessions",
                                             "POST /v1/weeks/265/scores"};
  EXPECT_EQ(asked, expected);
  // seen[1] is the account creation, and its body must be exactly AccountBody of the kept pair.
  EXPECT_EQ(seen[1].body, AccountBody(user, secret));
  EXPECT_EQ(seen[3].authorization, "Bearer tok" + user);
  const std::string& body = seen[3].body;
  EXPECT_NE(body.find(R"("name":"Tess")"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("score":450)"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("lives":2)"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("timestamp":"1800000000")"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("replay":"# Seed: 5\n# Lives: 2\n30 -\n12 R\n")"), std::string::npos) << body;
  // The secret goes in the account and session bodies only, never in the submission.
  EXPECT_EQ(body.find(secret), std::string::npos) << "the secret goes to the session only";
}

TEST_F(ScoreClient, UnreachableTheRecordWaitsAndGoesAfterARestart) {
  StartScoreClient();
  Queue("Tess", 450, 1800000000);
  StartScoreClient();
  // Port 9 has no listener, so the start gives the offline notice and the record stays in its
  // outbox file.
  ASSERT_TRUE(StepUntil([] { return Has(TakeScoreClientNotices(), "Score Server Offline"); }));
  EXPECT_EQ(RecordsWaiting(), 1u);
  EXPECT_EQ(OutboxFiles().size(), 1u);
  // Told once, not at every try.
  StepUntil([] { return false; });
  EXPECT_FALSE(Has(TakeScoreClientNotices(), "Score Server Offline"));

  FakeServer server;
  Responder responder(std::ref(server));
  // No trailing slash here, unlike the earlier test, so the client must take both forms.
  setenv("POGWIN_SCORE_SERVER", responder.Url().c_str(), 1);
  StartScoreClient();   // the next start
  ASSERT_TRUE(StepUntil([] { return RecordsWaiting() == 0; }));
  EXPECT_TRUE(OutboxFiles().empty());
}

// A 2xx answer drops the record with its rank. 422, 409 and 400 drop it with the server's error or
// a general refusal. 500 and 429 keep it for a later try.
TEST_F(ScoreClient, EachAnswerToASubmissionKeepsOrDropsTheRecord) {
  const struct {
    int status;
    const char* body;
    bool kept;
    const char* notice;
  } cases[] = {
      {201, R"({"rank":3,"id":7})", false, "Sent to the World Table: Rank 3"},
      {200, R"({"rank":5,"id":7})", false, "Sent to the World Table: Rank 5"},
      {422, R"({"error":"Replay differs"})", false, "Replay differs"},
      {409, R"({"error":"Sent by another account"})", false, "World Table Refused the Record"},
      {400, R"({"error":"Bad name"})", false, "World Table Refused the Record"},
      {500, R"({"error":"Database down"})", true, "Score Server Offline"},
      {429, R"({"error":"Too many requests"})", true, "Score Server Offline"},
  };
  for (const auto& c : cases) {
    FakeServer server;
    server.submitStatus = c.status;
    server.submitBody = c.body;
    Responder responder(std::ref(server));
    setenv("POGWIN_SCORE_SERVER", responder.Url().c_str(), 1);
    // Each case starts with an empty outbox, so the counts below are this case's alone. The
    // previous responder has stopped in its destructor.
    std::filesystem::remove_all("outbox");
    Queue("Tess", 450, 1800000000);
    StartScoreClient();
    std::vector<std::string> notices;
    // Gathers notices over the steps until at least one has come.
    ASSERT_TRUE(StepUntil([&] {
      for (std::string& n : TakeScoreClientNotices()) notices.push_back(n);
      return !notices.empty();
    })) << c.status;
    EXPECT_TRUE(Has(notices, c.notice)) << c.status << ": " << (notices.empty() ? "" : notices[0]);
    EXPECT_EQ(OutboxFiles().size(), c.kept ? 1u : 0u) << c.status;
    EXPECT_EQ(RecordsWaiting(), c.kept ? 1u : 0u) << c.status;
  }
}

TEST_F(ScoreClient, ANameTakenOnAnotherMachineGetsANewAccount) {
  FakeServer server;
  Responder responder(std::ref(server));
  setenv("POGWIN_SCORE_SERVER", responder.Url().c_str(), 1);
  // This machine's account name, registered already by another with another secret.
  std::string name, secret;
  ASSERT_TRUE(MakeAccount(name, secret));
  // The server already holds this name with another secret, so the session gets 401 and the
  // account 409. The client must end with a different game-shaped account and the record sent.
  server.accounts[name] = "someoneelsessecretaaaaaaaaaaaaaa";
  OnlineUser = name;
  OnlinePassword = secret;
  Queue("Tess", 450, 1800000000);
  StartScoreClient();
  ASSERT_TRUE(StepUntil([] { return RecordsWaiting() == 0; }));
  EXPECT_NE(OnlineUser, name);
  EXPECT_TRUE(IsGameAccount(OnlineUser, OnlinePassword));
}

TEST_F(ScoreClient, AnAccountAPersonMadeIsNeverSent) {
  FakeServer server;
  Responder responder(std::ref(server));
  setenv("POGWIN_SCORE_SERVER", responder.Url().c_str(), 1);
  // A hand-made pair. The test expects its password in no request body, and a game-shaped pair
  // stored once the record is sent.
  OnlineUser = "tess";
  OnlinePassword = "hunter2hunter2";
  Queue("Tess", 450, 1800000000);
  StartScoreClient();
  ASSERT_TRUE(StepUntil([] { return RecordsWaiting() == 0; }));
  for (const Seen& s : responder.SeenSoFar()) EXPECT_EQ(s.body.find("hunter2"), std::string::npos) << s.path;
  EXPECT_TRUE(IsGameAccount(OnlineUser, OnlinePassword));
}

TEST_F(ScoreClient, TheWorldPageGetsTheBestAndThePlayersPlace) {
  FakeServer server;
  Responder responder(std::ref(server));
  setenv("POGWIN_SCORE_SERVER", responder.Url().c_str(), 1);
  StartScoreClient();
  PlayerName = "T\xE9ss";
  EXPECT_EQ(WorldTable.state, WorldState::Loading);
  EXPECT_EQ(WorldPageWordsFor(WorldTable, ScoreServerUrl()).title, "Fetching the world table...");
  WantWorldTable();
  // Waits for the player's-place request to be answered, here with 404, which sets aroundName.
  ASSERT_TRUE(StepUntil([] { return !plat::HttpRequestPending() && WorldTable.aroundName == PlayerName; }));
  EXPECT_EQ(WorldTable.state, WorldState::Ready);
  const WorldPageWords words = WorldPageWordsFor(WorldTable, ScoreServerUrl());
  EXPECT_EQ(words.title, "") << "rows show, no note in their place";
  EXPECT_EQ(words.status, "From " + responder.Url().substr(7));
  ASSERT_EQ(WorldTable.best.size(), 2u);
  EXPECT_EQ(WorldTable.best[0].name, "Tess");
  EXPECT_EQ(WorldTable.best[1].score, 800);
  EXPECT_EQ(WorldTable.best[1].timestamp, 1800000001);
  EXPECT_TRUE(WorldTable.around.empty());
  // The Latin-1 name goes out as percent-encoded UTF-8, with a limit of 7.
  EXPECT_EQ(responder.SeenSoFar().back().path, "/v1/weeks/265/scores/around/T%C3%A9ss?limit=7");
}

TEST_F(ScoreClient, TheWorldPageSaysOfflineWithoutAServer) {
  StartScoreClient();
  WantWorldTable();
  ASSERT_TRUE(StepUntil([] { return WorldTable.state == WorldState::Offline; }));
  const WorldPageWords words = WorldPageWordsFor(WorldTable, ScoreServerUrl());
  EXPECT_EQ(words.title, "Cannot reach the score server");
  // The offline status names the unreachable host and port.
  EXPECT_EQ(words.status, "Offline: 127.0.0.1:9");
  EXPECT_FALSE(words.lines.empty());
}

TEST_F(ScoreClient, AnEmptyWorldTableSaysSoAboveThePlayersPlace) {
  Responder responder([](const Seen& s) -> Reply {
    if (s.path.rfind("/v1/weeks/265/scores?", 0) == 0) return {200, R"({"scores":[],"total":0})"};
    return {404, R"({"error":"No record"})"};
  });
  setenv("POGWIN_SCORE_SERVER", responder.Url().c_str(), 1);
  StartScoreClient();
  WantWorldTable();
  ASSERT_TRUE(StepUntil([] { return !plat::HttpRequestPending() && WorldTable.aroundName == PlayerName; }));
  ASSERT_EQ(WorldTable.state, WorldState::Ready);
  // An empty table with no player's place is Ready, with a note as its title.
  EXPECT_EQ(WorldPageWordsFor(WorldTable, ScoreServerUrl()).title, "No world records yet");
}

// Every state the page can meet, with and without rows from before.
TEST(WorldPage, EachStateHasItsTitleAndStatus) {
  WorldRecord row;
  row.rank = 1;
  row.name = "Tess";
  struct Case {
    WorldState state;
    bool rows;
    const char *title, *status;
  } cases[] = {
      {WorldState::Loading, false, "Fetching the world table...", "Fetching from scores.example:8080..."},
      {WorldState::Loading, true, "", "Fetching from scores.example:8080..."},
      {WorldState::Offline, false, "Cannot reach the score server", "Offline: scores.example:8080"},
      {WorldState::Offline, true, "", "Offline: the table as last fetched"},
      {WorldState::Ready, false, "No world records yet", "From scores.example:8080"},
      {WorldState::Ready, true, "", "From scores.example:8080"},
  };
  for (const Case& c : cases) {
    WorldTableView table;
    table.state = c.state;
    if (c.rows) table.best.push_back(row);
    // The status strips the scheme and the "/pogwin" path, leaving "scores.example:8080". With
    // rows from before, Offline says they are the last fetched.
    const WorldPageWords words = WorldPageWordsFor(table, "https://scores.example:8080/pogwin");
    EXPECT_EQ(words.title, c.title) << static_cast<int>(c.state) << (c.rows ? " with rows" : "");
    EXPECT_EQ(words.status, c.status) << static_cast<int>(c.state) << (c.rows ? " with rows" : "");
    // A title always comes with lines under it, and rows leave both empty.
    EXPECT_EQ(words.lines.empty(), words.title.empty()) << "a note has lines under its title";
  }
  EXPECT_EQ(ServerShownName("127.0.0.1:8080"), "127.0.0.1:8080");
}

TEST(ScoreWire, TablesReadFromAnyTextWithoutACrash) {
  const char* bodies[] = {"", "null", "[]", "{\"scores\":5}", "{\"scores\":[1,\"x\",null,{}]}",
                          "{\"scores\":[{\"rank\":\"1\",\"name\":\"a\",\"score\":1}]}", "{\"scores\":[{\"rank\":1",
                          "\xff\xfe"};
  // Each malformed or truncated body must leave records empty without a crash.
  for (const char* body : bodies) {
    std::vector<WorldRecord> records;
    ReadTable(body, 25, records);
    EXPECT_TRUE(records.empty()) << body;
  }
  std::string many = "{\"scores\":[";
  for (int i = 1; i <= 40; ++i) many += std::string(i > 1 ? "," : "") + "{\"rank\":" + std::to_string(i) + ",\"name\":\"a\",\"score\":1}";
  std::vector<WorldRecord> records;
  ASSERT_TRUE(ReadTable(many + "]}", 25, records));
  // 40 rows with a limit of 25 keep the first 25.
  EXPECT_EQ(records.size(), 25u);
  // A token that is not a string reads as empty.
  EXPECT_EQ(TokenOf("{\"token\":7}"), "");
  EXPECT_EQ(RankOf("{\"rank\":12,\"id\":3}"), 12);
  EXPECT_EQ(ErrorOf("{\"error\":\"Replay differs\"}"), "Replay differs");
  // A Latin-1 name goes as UTF-8 and comes back the same.
  Submission s;
  s.name = "T\xE9ss";
  Submission back;
  ASSERT_TRUE(ReadRecordJson(RecordJson(s), back));
  EXPECT_EQ(back.name, s.name);
  // The Latin-1 byte goes out as its two-byte UTF-8 form and reads back as the original byte.
  EXPECT_NE(RecordJson(s).find("T\xC3\xA9ss"), std::string::npos);
}
