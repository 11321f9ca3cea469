/*
 * Starts the server binary as a child process for tests and gives them an HTTP client, account and
 * submission helpers, a runner for the replay checker, and direct database edits. ServerProcess
 * owns the child and a temporary folder that holds its log and its SQLite file. Start must succeed
 * before Url is used; Stop or Kill9 end the child, and the destructor also stops it. Get and Post
 * both go through Send, which fills a Reply with status, body and lower-cased headers.
 */
#include "server_process.h"

#include <curl/curl.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace server_test {
namespace fs = std::filesystem;

ServerProcess::ServerProcess(std::vector<std::string> options, std::string folder)
    : options_(std::move(options)), folder_(std::move(folder)) {
  // With no folder given, a fresh one is made under /tmp and marked as owned, so the destructor
  // deletes only folders made here.
  if (folder_.empty()) {
    char name[] = "/tmp/pogwin-scores-test-XXXXXX";
    folder_ = mkdtemp(name);
    ownFolder_ = true;
  }
}

ServerProcess::~ServerProcess() {
  // The child is stopped before the folder is removed so the server is not writing into it;
  // setting KEEP_SERVER_TEST_FILES keeps the folder for inspection.
  Stop();
  if (ownFolder_ && !getenv("KEEP_SERVER_TEST_FILES")) fs::remove_all(folder_);
}

std::string ServerProcess::Log() const { return ReadFile(folder_ + "/server.log"); }

bool ServerProcess::Start() {
  const std::string log = folder_ + "/server.log";
  // The log is appended to across restarts in the same folder, so only text past its current size
  // is searched; otherwise an earlier run's port line would match.
  const size_t logStart = fs::exists(log) ? fs::file_size(log) : 0;
  std::vector<std::string> args = {SERVER_PROGRAM, "--listen", "127.0.0.1:0"};
  // Naming --postgres in the options drops the SQLite --db argument.
  if (std::find(options_.begin(), options_.end(), "--postgres") == options_.end()) {
    args.push_back("--db");
    args.push_back(folder_ + "/scores.db");
  }
  args.insert(args.end(), options_.begin(), options_.end());
  pid_ = fork();
  if (pid_ == 0) {
    // In the child, stderr goes to the log, which is where the port line is read from; _exit(127)
    // ends a child whose execv failed without running atexit handlers or static destructors
    // inherited from the test.
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(fd, 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ++starts_;
  // The port it took is in its log.
  const std::string serving = "serving on http://127.0.0.1:";
  for (int i = 0; i < 500; ++i) {
    std::string text = ReadFile(log);
    text = text.size() > logStart ? text.substr(logStart) : "";
    const size_t at = text.find(serving);
    size_t end = at == std::string::npos ? at : at + serving.size();
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (at != std::string::npos && end > at + serving.size() && end < text.size()) {
      const size_t from = at + std::string("serving on ").size();
      url_ = text.substr(from, end - from);
      // Start succeeds only if the health endpoint then answers 200.
      return Get(url_ + "/v1/health").status == 200;
    }
    int status = 0;
    // A child that has already exited is reaped here, so Start returns false at once instead of
    // waiting out the polls.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void ServerProcess::Kill9() {
  if (pid_ <= 0) return;
  // SIGKILL gives the server no chance to shut down, unlike Stop's SIGTERM; waitpid reaps the
  // child, and pid_ = -1 makes later calls do nothing.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void ServerProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

namespace {
size_t Collect(char* data, size_t size, size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}
size_t CollectHeader(char* data, size_t size, size_t count, void* into) {
  // Lines without a colon, such as the status line and the blank closing line, are skipped; a
  // repeated header keeps its last value.
  const std::string line(data, size * count);
  const size_t colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon), value = line.substr(colon + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of("\r\n ") + 1);
    (*static_cast<std::map<std::string, std::string>*>(into))[name] = value;
  }
  return size * count;
}
}  // namespace

Reply Send(const std::string& method, const std::string& url, const std::string& body,
           const std::vector<std::string>& headers) {
  Reply reply;
  CURL* curl = curl_easy_init();
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  // Only POST sends the body, with its size given so a body holding zero bytes is still sent
  // whole.
  if (method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // The status is read when the transfer succeeded or some body arrived; otherwise it stays 0,
  // meaning no reply.
  if (curl_easy_perform(curl) == CURLE_OK || reply.body.size())
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  return reply;
}

Reply Get(const std::string& url, const std::vector<std::string>& headers) { return Send("GET", url, "", headers); }
Reply Post(const std::string& url, const std::string& body, const std::vector<std::string>& headers) {
  return Send("POST", url, body, headers);
}

long CreateAccount(const std::string& base, const std::string& name, const std::string& secret) {
  return Post(base + "/v1/accounts", nlohmann::json{{"name", name}, {"secret", secret}}.dump()).status;
}

std::string Login(const std::string& base, const std::string& name, const std::string& secret) {
  const Reply reply = Post(base + "/v1/sessions", nlohmann::json{{"name", name}, {"secret", secret}}.dump());
  if (reply.status != 200) return "";
  // Returns "" both when the server refuses and when the reply holds no token.
  return nlohmann::json::parse(reply.body).value("token", "");
}

std::string SubmissionBody(const std::string& name, long long score, long long level, long long lives,
                           const std::string& replay, const std::string& timestamp) {
  return nlohmann::json{
      {"record", {{"name", name}, {"score", score}, {"level", level}, {"lives", lives}, {"timestamp", timestamp}}},
      {"replay", replay}}
      .dump();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {
// Runs the checker with the replay on stdin; its stdout and exit code.
int RunChecker(const std::vector<std::string>& args, const std::string& replay, std::string& said) {
  // The replay reaches the checker's stdin through a temporary file and shell redirection; the
  // arguments are joined unquoted.
  char name[] = "/tmp/pogwin-replay-XXXXXX";
  const int fd = mkstemp(name);
  (void)!write(fd, replay.data(), replay.size());
  close(fd);
  std::string command = std::string(CHECKERS_DIR) + "/pogwin-check-264";
  for (const auto& a : args) command += " " + a;
  command += std::string(" < ") + name;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[256];
  said.clear();
  while (fgets(buffer, sizeof buffer, pipe)) said += buffer;
  const int status = pclose(pipe);
  unlink(name);
  while (!said.empty() && said.back() == '\n') said.pop_back();
  return WEXITSTATUS(status);
}
}  // namespace

std::string TrueOutcome(const std::string& replay) {
  std::string said;
  // Any nonzero exit gives "", not the partial output.
  return RunChecker({"--outcome"}, replay, said) == 0 ? said : "";
}

int CheckerVerdict(const std::string& replay, long long score, long long level, long long lives) {
  std::string said;
  return RunChecker({std::to_string(score), std::to_string(level), std::to_string(lives)}, replay, said);
}

std::vector<std::string> LevelDemos() {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(DEMOS_DIR))
    if (entry.path().extension() == ".keys") paths.push_back(entry.path().string());
  // Sorted so tests see the demos in the same order on every run.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string UrlEncode(const std::string& text) {
  std::string out;
  char hex[4];
  // Letters, digits, '-', '_' and '.' pass through; every other byte becomes %XX, so "a b/c" gives
  // "a%20b%2Fc".
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string FreshPostgresDatabase() {
  const char* cluster = getenv("POGWIN_TEST_POSTGRES");
  if (!cluster || !*cluster) return "";
  static int made = 0;
  // Process id plus a per-process counter keeps names apart across parallel test processes and
  // repeated calls, e.g. scores_4242_1 then scores_4242_2; the postgres database is used only to
  // issue CREATE DATABASE.
  const std::string name = "scores_" + std::to_string(getpid()) + "_" + std::to_string(++made);
  PGconn* conn = PQconnectdb((std::string(cluster) + " dbname=postgres").c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    PQfinish(conn);
    return "";
  }
  PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
  const bool made_ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  PQfinish(conn);
  return made_ok ? std::string(cluster) + " dbname=" + name : "";
}

bool ForgetGameValues(const std::string& sqlitePath, const std::string& postgres) {
  const char* sql = "UPDATE records SET game_hash = NULL";
  // A nonempty conninfo picks PostgreSQL and the SQLite path is ignored. SQLite opens read-write
  // without create, so a missing file gives false rather than a new empty database.
  if (!postgres.empty()) {
    PGconn* conn = PQconnectdb(postgres.c_str());
    PGresult* result = PQstatus(conn) == CONNECTION_OK ? PQexec(conn, sql) : nullptr;
    const bool ok = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    PQfinish(conn);
    return ok;
  }
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(sqlitePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace server_test
