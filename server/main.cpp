// pogwin-scores: the world table's score server.
//   pogwin-scores --listen 127.0.0.1:8080 --db scores.db
//   pogwin-scores --listen 0.0.0.0:8080 --postgres postgresql://scores@db/scores
// Other options: --allow-origin ORIGIN (repeatable), --checkers DIR (where
// pogwin-check-<week> are; default the program's own folder), and the limits
// below. Logs to stderr; secrets, tokens and bodies are never logged.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "server/http_server.h"
#include "server/replay_checks.h"
#include "server/secrets.h"
#include "server/service.h"
#include "server/store.h"
#include "server/work_queue.h"

using namespace scores_server;

namespace {
void Usage() {
  std::cerr << "usage: pogwin-scores --listen HOST:PORT (--db FILE | --postgres URL) [--allow-origin ORIGIN]...\n"
               "       [--checkers DIR] [--workers N] [--checks N] [--check-cpu-seconds N]\n"
               "       [--submit-rate PER_SECOND] [--submit-burst N] [--write-rate PER_SECOND] [--write-burst N]\n"
               "       [--db-connections N]\n";
}

// The folder is that of the link /proc/self/exe, or "." when that link cannot be read.
std::string ProgramFolder() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

// Several hundred connections held open need as many descriptors.
void RaiseDescriptorLimit() {
  rlimit limit{};
  // The soft limit is raised to the hard one; a failure is ignored and the old limit stays.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// The whole text must be a number inside [min, max]. An empty string and trailing characters are
// both rejected.
bool ReadCount(const char* text, long long min, long long max, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return *text && *end == '\0' && value >= min && value <= max;
}
}  // namespace

int main(int argc, char** argv) {
  std::string listen, dbPath, postgresUrl, checkers = ProgramFolder();
  ServiceOptions serviceOptions;
  CheckLimits checkLimits;
  int workers = 4;
  long long dbConnections = 8;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long long number = 0;
    // count and text consume the following argument by advancing i. A missing or bad value ends
    // the program with code 2 before anything starts.
    const auto count = [&](long long min, long long max) {
      if (!value || !ReadCount(value, min, max, number)) {
        std::cerr << "pogwin-scores: " << option << " wants a number from " << min << " to " << max << "\n";
        std::exit(2);
      }
      ++i;
      return number;
    };
    const auto text = [&]() {
      if (!value) {
        std::cerr << "pogwin-scores: " << option << " wants a value\n";
        std::exit(2);
      }
      ++i;
      return std::string(value);
    };
    if (option == "--listen") listen = text();
    else if (option == "--db") dbPath = text();
    else if (option == "--postgres") postgresUrl = text();
    else if (option == "--allow-origin") serviceOptions.allowedOrigins.push_back(text());
    else if (option == "--checkers") checkers = text();
    else if (option == "--workers") workers = static_cast<int>(count(1, 64));
    else if (option == "--checks") checkLimits.concurrent = static_cast<int>(count(1, 64));
    else if (option == "--check-cpu-seconds") checkLimits.cpuSeconds = static_cast<int>(count(1, 3600));
    else if (option == "--submit-rate") serviceOptions.submitPerSecond = static_cast<double>(count(1, 100000));
    else if (option == "--submit-burst") serviceOptions.submitBurst = static_cast<double>(count(1, 100000));
    else if (option == "--write-rate") serviceOptions.addressPerSecond = static_cast<double>(count(1, 100000));
    else if (option == "--write-burst") serviceOptions.addressBurst = static_cast<double>(count(1, 100000));
    else if (option == "--db-connections") dbConnections = count(1, 64);
    else {
      Usage();
      return 2;
    }
  }
  // The wall-clock limit is twice the CPU limit, so --check-cpu-seconds 10 gives 20.
  checkLimits.wallSeconds = checkLimits.cpuSeconds * 2;
  // rfind takes the last colon, so the port is whatever follows it.
  const size_t colon = listen.rfind(':');
  long long port = 0;
  if (colon == std::string::npos || !ReadCount(listen.c_str() + colon + 1, 0, 65535, port) ||
      dbPath.empty() == postgresUrl.empty()) {
    Usage();
    return 2;
  }

  // With SIGPIPE ignored, writing to a closed socket returns an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // SIGINT and SIGTERM are blocked before any thread starts, so only the sigwait below receives
  // them.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);   // every thread started after inherits it
  RaiseDescriptorLimit();
  if (!StartSecrets()) {
    LogLine("pogwin-scores: libsodium did not start");
    return 1;
  }

  std::unique_ptr<Store> store;
  try {
    // The connection count is used only for PostgreSQL.
    store = postgresUrl.empty() ? OpenSqliteStore(dbPath) : OpenPostgresStore(postgresUrl, static_cast<int>(dbConnections));
  } catch (const StoreError& error) {
    LogLine(std::string("pogwin-scores: cannot open the score table: ") + error.what());
    return 1;
  }
  ReplayChecks checks(checkers, checkLimits);
  try {
    // This runs before the server listens, and it logs only when it filled at least one record.
    if (const int filled = FillGameHashes(*store, checks))
      LogLine("pogwin-scores: " + std::to_string(filled) + " older records given their game's value");
  } catch (const StoreError& error) {
    LogLine(std::string("pogwin-scores: cannot read the score table: ") + error.what());
    return 1;
  }
  Service service(*store, checks, serviceOptions);
  WorkQueue work(workers, 1000);
  HttpOptions httpOptions;
  httpOptions.host = listen.substr(0, colon);
  httpOptions.port = static_cast<int>(port);
  HttpServer server(service, work, httpOptions);
  if (!server.Start()) {
    LogLine("pogwin-scores: cannot listen on " + listen);
    return 1;
  }
  LogLine("pogwin-scores: serving on http://" + httpOptions.host + ":" + std::to_string(server.Port()) + " with " +
          (postgresUrl.empty() ? "SQLite " + dbPath : std::string("PostgreSQL")) + ", checkers in " + checkers);
  int stop = 0;
  // The main thread sleeps here while the daemon's threads and the workers serve.
  sigwait(&stopSignals, &stop);
  // What was answered is committed; requests still running are cut off as a
  // crash would cut them, and their clients send them again.
  LogLine("pogwin-scores: stopping");
  // _Exit skips destructors, so the daemon and the work queue are not stopped one by one.
  std::_Exit(0);
}
