/*
 * Runs a week's checker program on a replay in a child process and turns its exit status and first
 * output line into a CheckResult. Check and Game both go through Queued, which holds callers on
 * the condition variable until fewer than the configured number of checks run, then calls Run. Run
 * puts the replay in an in-memory file as the child's stdin, forks with resource limits set in the
 * child, reads its stdout up to a size cap and a wall-clock deadline, and parses a second line
 * "Game HEX" into a 32-byte value.
 */
#include "server/replay_checks.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace scores_server {
namespace {
// The checker says one line; more than this is not a checker's answer.
constexpr size_t kMaxOutput = 4096;

// The replay as a file in memory, the checker's stdin: written whole before
// the checker starts, so no pipe fills while it is not reading.
int ReplayFile(const std::string& replay) {
  // MFD_CLOEXEC keeps exec'd programs from inheriting the file; dup2 onto fd 0 in the child clears
  // that flag on the copy, so the checker still gets it as stdin.
  const int fd = memfd_create("replay", MFD_CLOEXEC);
  if (fd < 0) return -1;
  size_t written = 0;
  while (written < replay.size()) {
    const ssize_t n = write(fd, replay.data() + written, replay.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return -1;
    }
    written += static_cast<size_t>(n);
  }
  // The writes left the offset at the end, and the child's stdin shares it, so it is rewound for
  // the checker to read from the start.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// 64 hex digits as the 32 bytes they spell; "" when they are not that.
std::string HashOfHex(const std::string& hex) {
  // Only lowercase hex is accepted; an uppercase digit gives "".
  if (hex.size() != 64) return "";
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    for (size_t j = i; j < i + 2; ++j) {
      const char c = hex[j];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return "";
      value = value * 16 + digit;
    }
    bytes += static_cast<char>(value);
  }
  return bytes;
}

void Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  // Soft and hard limits are set equal, so the checker cannot raise them back.
  setrlimit(resource, &limit);
}
}  // namespace

std::string ReplayChecks::CheckerPath(int week) const {
  return folder_ + "/pogwin-check-" + std::to_string(week);
}

bool ReplayChecks::HasChecker(int week) const { return access(CheckerPath(week).c_str(), X_OK) == 0; }

CheckResult ReplayChecks::Check(int week, const std::string& replay, long long score, long long level,
                                long long lives) {
  return Queued(week, replay, {std::to_string(score), std::to_string(level), std::to_string(lives)});
}

CheckResult ReplayChecks::Game(int week, const std::string& replay) {
  CheckResult result = Queued(week, replay, {"--game"});
  // Alone on its line, the value is the first line here.
  if (result.outcome == CheckResult::Matches) result.game = HashOfHex(result.detail);
  if (result.outcome == CheckResult::Matches && result.game.empty()) result = {CheckResult::Failed, "no game value"};
  return result;
}

CheckResult ReplayChecks::Queued(int week, const std::string& replay, const std::vector<std::string>& arguments) {
  const std::string path = CheckerPath(week);
  if (access(path.c_str(), X_OK) != 0) return {CheckResult::NoChecker, "no checker program"};
  {
    std::unique_lock lock(mutex_);
    // Waits, releasing the mutex, until fewer than limits_.concurrent checks run; the decrement
    // and notify below follow every Run, whatever its result.
    free_.wait(lock, [&] { return running_ < limits_.concurrent; });
    ++running_;
  }
  CheckResult result = Run(path, replay, arguments);
  {
    std::lock_guard lock(mutex_);
    --running_;
  }
  free_.notify_one();
  return result;
}

CheckResult ReplayChecks::Run(const std::string& path, const std::string& replay,
                              const std::vector<std::string>& arguments) {
  const int input = ReplayFile(replay);
  if (input < 0) return {CheckResult::Failed, "cannot hold the replay for the check"};
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input);
    return {CheckResult::Failed, "cannot open a pipe to the check"};
  }
  // Everything the child needs is made before the fork: after it only
  // async-signal-safe calls.
  std::vector<char*> argv = {const_cast<char*>(path.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  char* envp[] = {const_cast<char*>("SDL_AUDIODRIVER=dummy"), const_cast<char*>("SDL_VIDEODRIVER=dummy"), nullptr};
  // If /dev/null cannot be opened, the child keeps the server's stderr.
  const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  const rlim_t cpu = static_cast<rlim_t>(limits_.cpuSeconds), memory = static_cast<rlim_t>(limits_.memoryBytes);

  const pid_t child = fork();
  if (child == 0) {
    dup2(input, 0);
    dup2(output[1], 1);
    if (devNull >= 0) dup2(devNull, 2);
    Limit(RLIMIT_CPU, cpu);
    Limit(RLIMIT_AS, memory);
    Limit(RLIMIT_FSIZE, 0);      // writes no file
    Limit(RLIMIT_CORE, 0);
    Limit(RLIMIT_NOFILE, 64);
    setpgid(0, 0);
    execve(argv[0], argv.data(), envp);
    _exit(127);
  }
  // The parent closes its copies, leaving the child the only holder of the pipe's write end, so
  // read sees end of file once the child exits.
  close(input);
  close(output[1]);
  if (devNull >= 0) close(devNull);
  if (child < 0) {
    close(output[0]);
    return {CheckResult::Failed, "cannot start the check"};
  }

  std::string said;
  bool killed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.wallSeconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(child, SIGKILL);
      killed = true;
      break;
    }
    pollfd fd{output[0], POLLIN, 0};
    // Waits at most a second at a time so the deadline is rechecked even when the child writes
    // nothing; EINTR or a timeout loops back.
    const int ready = poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    char buffer[512];
    const ssize_t n = read(output[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Appends only what fits under kMaxOutput: with 4000 bytes held and 512 read, 96 are kept, the
    // total reaches 4096 and the child is killed.
    said.append(buffer, static_cast<size_t>(std::min<size_t>(static_cast<size_t>(n), kMaxOutput - std::min(kMaxOutput, said.size()))));
    if (said.size() >= kMaxOutput) {
      kill(child, SIGKILL);
      killed = true;
      break;
    }
  }
  close(output[0]);
  int status = 0;
  // Reaps the child, killed or not, retrying when a signal interrupts waitpid.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The verdict's line, then "Game HEX" when the replay ran.
  std::string game;
  if (const size_t end = said.find('\n'); end != std::string::npos) {
    const std::string rest = said.substr(end + 1);
    const std::string prefix = "Game ";
    // The hash is the text after "Game " up to the next line end; with no second line end, find
    // gives npos and substr takes the rest.
    if (rest.compare(0, prefix.size(), prefix) == 0) game = HashOfHex(rest.substr(prefix.size(), rest.find('\n') - prefix.size()));
    said.resize(end);
  }

  // A kill here, for time or output, or death by a signal such as the one RLIMIT_CPU sends, counts
  // as Differs rather than Failed.
  if (killed || !WIFEXITED(status))
    return {CheckResult::Differs, "the re-simulation did not finish within its limits"};
  // Exit 0 is a match, 1 and 2 a difference, 3 a checker that cannot judge; any other code,
  // including the 127 of a failed execve, is Failed.
  switch (WEXITSTATUS(status)) {
    case 0: return {CheckResult::Matches, said, game};
    case 1:
    case 2: return {CheckResult::Differs, said, game};
    case 3: return {CheckResult::NoChecker, said};
    default: return {CheckResult::Failed, "the check could not run"};
  }
}

}  // namespace scores_server
