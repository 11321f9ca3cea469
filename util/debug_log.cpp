/*
 * Keeps one process-wide log handle, LogFile, which is 0 while no log is open. Opening tries the
 * plain name and then the numbered names in turn, moving on only while the platform reports the
 * file held by another copy. Every later DebugLog line goes to whichever file opened.
 */
#include "util/debug_log.h"

#include "platform/platform.h"

namespace {
int LogFile = 0;
// Copies of the program started on one Files/ beyond this share no log.
constexpr int kLogsKept = 9;

// "Debug.txt", then "Debug 2.txt", "Debug 3.txt", ... beside it.
std::string NumberedName(const std::string& path, int n) {
  if (n == 1) return path;
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot counts only after the last slash: "logs/Debug.txt" with n 3 gives "logs/Debug 3.txt",
  // and "a.b/Debug" gives "a.b/Debug 3".
  const size_t end = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
  return path.substr(0, end) + " " + std::to_string(n) + path.substr(end);
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void OpenDebugLog(const std::string& path) {
  CloseDebugLog();
  std::string file;
  for (int n = 1; n <= kLogsKept && LogFile == 0; ++n) {
    file = NumberedName(path, n);
    bool held = false;
    LogFile = plat::CreateTextFile(file, &held);
    // A failure that is not a held file ends the search, leaving LogFile 0 with no further names
    // tried.
    if (!held) break;
  }
  // The note becomes the numbered log's first line, and is written only when a name other than the
  // plain one was used.
  if (LogFile != 0 && file != path)
    DebugLog("Another copy of the program is logging to " + FileNameOf(path) + ": this copy logs to " +
             FileNameOf(file));
}

void DebugLog(const std::string& text) {
  if (LogFile != 0) plat::WriteTextLine(LogFile, text);
}

void CloseDebugLog() {
  if (LogFile != 0) plat::CloseTextFile(LogFile);
  LogFile = 0;
}

bool DebugLogOpen() { return LogFile != 0; }
