// A real pogwin-scores started for a test on 127.0.0.1 (a free port, read
// back from its log) over a database in a temporary folder, and a small
// HTTP client over libcurl to talk to it.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace server_test {

struct Reply {
  long status = 0;
  std::string body;
  std::map<std::string, std::string> headers;   // names lower-cased
};

class ServerProcess {
 public:
  // Starts the server with the options after --listen/--db (or with
  // --postgres when the options name it instead).
  explicit ServerProcess(std::vector<std::string> options, std::string folder = "");
  ~ServerProcess();
  bool Start();
  void AddOptions(const std::vector<std::string>& more) { options_.insert(options_.end(), more.begin(), more.end()); }
  void Kill9();
  void Stop();
  const std::string& Url() const { return url_; }
  const std::string& Folder() const { return folder_; }
  std::string Log() const;

 private:
  std::vector<std::string> options_;
  std::string folder_;
  bool ownFolder_ = false;
  pid_t pid_ = -1;
  std::string url_;
  int starts_ = 0;
};

Reply Get(const std::string& url, const std::vector<std::string>& headers = {});
Reply Post(const std::string& url, const std::string& body, const std::vector<std::string>& headers = {});
Reply Send(const std::string& method, const std::string& url, const std::string& body,
           const std::vector<std::string>& headers);

// Account helpers: 201, then a session's token ("" when refused).
long CreateAccount(const std::string& base, const std::string& name, const std::string& secret);
std::string Login(const std::string& base, const std::string& name, const std::string& secret);
std::string SubmissionBody(const std::string& name, long long score, long long level, long long lives,
                           const std::string& replay, const std::string& timestamp = "20261213");

std::string ReadFile(const std::string& path);
// The week-264 checker's own re-simulation of a replay: "SCORE LEVEL LIVES".
std::string TrueOutcome(const std::string& replay);
// The checker's verdict of a replay and a claim: its exit code.
int CheckerVerdict(const std::string& replay, long long score, long long level, long long lives);
std::vector<std::string> LevelDemos();
std::string UrlEncode(const std::string& text);

// With POGWIN_TEST_POSTGRES set (a libpq conninfo of a throwaway cluster,
// as postgres_test.sh makes it), every server test runs on PostgreSQL: a
// new database for each, whose conninfo this returns; "" without it.
std::string FreshPostgresDatabase();
// The records' game values set back to none, as a table kept before the
// server kept them has it (the server stopped): SQLite's file, or the
// PostgreSQL database when its conninfo is given.
bool ForgetGameValues(const std::string& sqlitePath, const std::string& postgres);

}  // namespace server_test
