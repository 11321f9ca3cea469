// Proof by replay: a submitted replay re-simulated by its week's checker
// (bin/pogwin-check-<week>, built from the week's folder), in a process of
// its own with CPU-time, memory, file and output limits and a wall-clock
// kill, so a hostile replay neither stalls nor crashes the server. At most a
// few run at once; the rest wait their turn.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace scores_server {

struct CheckLimits {
  int cpuSeconds = 60;            // RLIMIT_CPU: longer than the longest game's re-simulation
  long long memoryBytes = 1LL << 30;   // RLIMIT_AS
  int wallSeconds = 120;          // killed after this, whatever it was doing
  int concurrent = 2;             // checks running at once
};

struct CheckResult {
  enum Outcome {
    Matches,      // the record is proven
    Differs,      // re-simulated elsewhere, damaged, or did not finish within its limits
    NoChecker,    // the week has none, or it cannot re-simulate
    Failed,       // the check could not be run (the server's fault, not the replay's)
  } outcome = Failed;
  std::string detail;   // the checker's line, or why it failed
  // The SHA-256 (32 bytes) of only what the re-simulation read, when the
  // replay ran: one game, one value, whatever its comments say.
  std::string game;

  CheckResult() = default;
  CheckResult(Outcome o, std::string d, std::string g = "") : outcome(o), detail(std::move(d)), game(std::move(g)) {}
};

class ReplayChecks {
 public:
  ReplayChecks(std::string folder, CheckLimits limits) : folder_(std::move(folder)), limits_(limits) {}
  // Whether the week has a checker program in the folder.
  bool HasChecker(int week) const;
  CheckResult Check(int week, const std::string& replay, long long score, long long level, long long lives);
  // Only the game's value of a replay (a record stored before it was kept):
  // Matches with `game` set when the replay ran.
  CheckResult Game(int week, const std::string& replay);

 private:
  std::string CheckerPath(int week) const;
  CheckResult Queued(int week, const std::string& replay, const std::vector<std::string>& arguments);
  CheckResult Run(const std::string& path, const std::string& replay, const std::vector<std::string>& arguments);

  const std::string folder_;
  const CheckLimits limits_;
  std::mutex mutex_;
  std::condition_variable free_;
  int running_ = 0;
};

}  // namespace scores_server
