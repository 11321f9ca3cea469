// Files and folders. Paths are relative to the current folder unless absolute.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/atomic_file.h"
#include "platform/internal.h"
#include "platform/text_lines.h"

namespace plat {
using namespace detail;

namespace {
// Maps each handle from CreateTextFile to its open stream; WriteTextLine and CloseTextFile look
// the handle up here, so an unknown or already closed handle does nothing.
std::map<int, FILE*> OpenFiles;
// Starts at 1 so that 0 can mean failure from CreateTextFile; handles only ever count up and are
// never reused.
int NextFileHandle = 1;
// A settings or score file is a few kilobytes; of anything absurd (a
// runaway file) only the first 64 MB are read.
constexpr size_t kMaxReadBytes = size_t{64} << 20;
}  // namespace

// Once Init has stored Run.programFolder, that is returned as it is; before then the order is test
// mode's folder, SDL's base path, then the current folder. A failing CurrentDir gives "", which
// becomes "/".
std::string ProgramFolder() {
  if (!Run.programFolder.empty()) return Run.programFolder;
  std::string folder;
  if (Run.test.enabled && !Run.test.programFolder.empty()) {
    folder = Run.test.programFolder;
  } else if (char* base = SDL_GetBasePath()) {
    folder = base;
    SDL_free(base);
  } else {
    folder = CurrentDir();
  }
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool ChangeDir(const std::string& path) { return ::chdir(path.c_str()) == 0; }

std::string CurrentDir() {
  std::error_code ec;
  // The error_code overload reports failure in ec instead of throwing, so a failure gives "".
  std::string dir = std::filesystem::current_path(ec).string();
  if (ec) return "";
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool FileExists(const std::string& path) {
  struct stat st{};
  // Folders and other non-regular entries count as absent.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool CreateEmptyFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  return std::fclose(f) == 0;
}

bool MakeFolder(const std::string& path) {
  struct stat st{};
  // An existing path succeeds only when it is a folder; a plain file of that name makes this fail
  // rather than being replaced.
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return ::mkdir(path.c_str(), 0755) == 0;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code ec;
  // With error_code, an unreadable folder or a failing step ends the loop with the names gathered
  // so far, and nothing is thrown.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The strict > skips a file named exactly the extension, e.g. ".cfg" when looking for ".cfg".
    if (it->is_regular_file(ec) && name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
      names.push_back(name);
  }
  // Directory order is unspecified, so the names are sorted to give a fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  // Checked first so that a folder path returns false instead of being opened and read.
  if (!FileExists(path)) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string bytes;
  char buf[65536];
  // Never past the cap, however the reads split the file.
  while (bytes.size() < kMaxReadBytes) {
    // Each read asks for at most what is left under the cap: a 70 MB file stops at exactly 64 MB,
    // the rest unread, and the call still returns true.
    const size_t n = std::fread(buf, 1, std::min(sizeof buf, kMaxReadBytes - bytes.size()), f);
    if (n == 0) break;
    bytes.append(buf, n);
  }
  std::fclose(f);
  lines = SplitLines(bytes);
  return true;
}

bool WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  return detail::WriteFileAtomically(path, [&lines](FILE* f) {
    for (const std::string& line : lines)
      if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fputs("\r\n", f) < 0) return false;
    return true;
  });
}

int CreateTextFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  // Post-increment: the first file gets 1, the next 2.
  const int handle = NextFileHandle++;
  OpenFiles[handle] = f;
  return handle;
}

void WriteTextLine(int file, const std::string& line) {
  auto it = OpenFiles.find(file);
  if (it == OpenFiles.end()) return;
  std::fwrite(line.data(), 1, line.size(), it->second);
  std::fputs("\r\n", it->second);
  // The log must survive a crash in the middle of a display set-up.
  std::fflush(it->second);
}

void CloseTextFile(int file) {
  auto it = OpenFiles.find(file);
  if (it == OpenFiles.end()) return;
  // After fclose the handle is erased, so later writes to it are ignored.
  std::fclose(it->second);
  OpenFiles.erase(it);
}

}  // namespace plat
