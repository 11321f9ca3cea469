// Clearing away the temporary files that killed writes leave behind.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "platform/files/atomic_file.h"
#include "platform/platform.h"

namespace plat {
namespace {

bool Running(long pid) {
  if (pid <= 0 || pid == ::getpid()) return false;   // no save of ours runs while we clean
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// "<name>.tmp.<pid>.XXXXXX" whose writer has gone, or over an hour old.
bool Stale(const std::string& name, time_t modified) {
  if (name.size() < 7 || name[name.size() - 7] != '.') return false;
  const std::string head = name.substr(0, name.size() - 7);
  const size_t mark = head.rfind(".tmp.");
  if (mark == std::string::npos || mark + 5 >= head.size()) return false;
  const std::string digits = head.substr(mark + 5);
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  return !Running(std::stol(digits)) || std::time(nullptr) - modified > 3600;
}

void RemoveRegularFile(const std::string& file) {
  struct stat st{};
  if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path folder = path;
  std::string prefix;   // of the names to look at; empty for a whole folder
  if (!fs::is_directory(folder, ec)) {
    const fs::path target = detail::LinkTarget(path);
    // An earlier version's fixed name.
    RemoveRegularFile(target.string() + ".tmp");
    folder = target.parent_path();
    prefix = target.filename().string() + ".tmp.";
  }
  if (folder.empty()) folder = ".";
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st{};
    const std::string file = it->path().string();
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (Stale(name, st.st_mtime)) ::unlink(file.c_str());
  }
}

}  // namespace plat
