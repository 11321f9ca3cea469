// Files and folders. Paths are relative to the current folder unless absolute.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/files/atomic_file.h"
#include "platform/files/file_keeping.h"
#include "platform/internal.h"
#include "platform/files/text_lines.h"

namespace plat {
using namespace detail;

namespace {
std::map<int, FILE*> OpenFiles;
int NextFileHandle = 1;
}  // namespace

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

// opendir succeeds only when the folder exists and may be listed; the handle is closed at once.
bool FolderReadable(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return false;
  ::closedir(dir);
  return true;
}

std::string CurrentDir() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  if (ec) return "";
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool FileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Only a successful removal is passed to KeepWrittenFiles. Its result is ignored, so true means
// the file is gone from the disk.
bool DeleteFile(const std::string& path) {
  if (std::remove(path.c_str()) != 0) return false;
  KeepWrittenFiles();
  return true;
}

bool CreateEmptyFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  return std::fclose(f) == 0;
}

bool MakeFolder(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return ::mkdir(path.c_str(), 0755) == 0;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Wraps take in a callback that always accepts, so ReadLinesUntil reads to the end.
FileResult ReadLines(const std::string& path, size_t maxBytes,
                     const std::function<void(const std::string&)>& take) {
  return ReadLinesUntil(path, maxBytes, [&take](const std::string& line) {
    take(line);
    return true;
  });
}

FileResult ReadLinesUntil(const std::string& path, size_t maxBytes,
                          const std::function<bool(const std::string&)>& take) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return FileFailure("cannot open it", errno);
  struct stat st{};
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return FileFailure("not a file", 0);
  }
  // Shared by the size measured up front and by the running count of bytes read.
  const auto tooLarge = [maxBytes](uint64_t size) {
    return FileFailure("too large to read: " + std::to_string(size) + " bytes, at most " +
                           std::to_string(maxBytes),
                       0);
  };
  // Example: with maxBytes 4096, a 5000-byte file fails here before any line reaches take.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    std::fclose(f);
    return tooLarge(static_cast<uint64_t>(st.st_size));
  }
  bool refused = false;
  // The || short-circuits, so once take has refused it is not called again, even for lines still
  // left in the same 64 KB chunk.
  LineSplitter splitter(kMaxLineBytes, [&](const std::string& line) { refused = refused || !take(line); });
  char buf[65536];
  size_t total = 0;
  FileResult result;
  result.ok = true;
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n == 0) break;
    // Counts the bytes actually read, so a file that grows past maxBytes after fstat is caught.
    // Lines from earlier chunks may already have reached take.
    total += n;
    // It grew since it was measured.
    if (total > maxBytes) {
      result = tooLarge(total);
      break;
    }
    splitter.Feed(buf, n);
    if (refused) break;
  }
  // Tested only while nothing has failed yet, so a too-large reason is not overwritten.
  if (result.ok && std::ferror(f)) result = FileFailure("reading failed", errno);
  std::fclose(f);
  if (!result.ok) return result;
  // Skipped after a refusal, since take has said it has seen enough; otherwise Finish lets the end
  // of the file end the last line.
  if (!refused) splitter.Finish();
  result.skippedLines = splitter.skipped;
  return result;
}

namespace {
// The lambda holds lines by reference, so it must run while lines is alive. WriteLinesAtomic and
// WriteLinesNew use it only inside their own call.
std::function<bool(FILE*)> LinesWriter(const std::vector<std::string>& lines) {
  return [&lines](FILE* f) {
    for (const std::string& line : lines)
      if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fputs("\r\n", f) < 0) return false;
    return true;
  };
}
}  // namespace

FileResult WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  return detail::WriteFileAtomically(path, LinesWriter(lines));
}

// With Existing::Keep an existing target is left as it is and the result has exists set.
FileResult WriteLinesNew(const std::string& path, const std::vector<std::string>& lines) {
  return detail::WriteFileAtomically(path, LinesWriter(lines), detail::Existing::Keep);
}

int CreateTextFile(const std::string& path, bool* heldByAnother) {
  if (heldByAnother) *heldByAnother = false;
  // Emptied only once it is ours: another copy may be writing to it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  // With LOCK_NB a held file fails at once. heldByAnother is true only for EWOULDBLOCK; any other
  // lock error leaves it false.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (heldByAnother) *heldByAnother = errno == EWOULDBLOCK;
    ::close(fd);
    return 0;
  }
  // Emptied only after the lock is held. If truncation or fdopen fails, the descriptor is closed,
  // which also drops the lock.
  FILE* f = ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    ::close(fd);
    return 0;
  }
  // The lock lasts as long as the descriptor under f, so the file stays held until CloseTextFile.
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

// fclose closes the descriptor and so releases the flock, and another copy can then create the
// file.
void CloseTextFile(int file) {
  auto it = OpenFiles.find(file);
  if (it == OpenFiles.end()) return;
  std::fclose(it->second);
  OpenFiles.erase(it);
}

}  // namespace plat
