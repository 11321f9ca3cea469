#include "platform/files/atomic_file.h"
#include "platform/files/file_keeping.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace plat::detail {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The rename is only lasting once the folder's entry is on the disk too.
void SyncFolder(const std::string& target) {
  const std::string folder = FolderOf(target);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileResult FileFailure(const std::string& text, int error) {
  FileResult result;
  result.reason = error != 0 ? text + ": " + std::strerror(error) : text;
  result.missing = error == ENOENT;
  return result;
}

namespace {
FileResult Exists() {
  FileResult result = FileFailure("there already, left as it is", 0);
  result.exists = true;
  return result;
}

// Renames the finished temporary file to target only when no file has that
// name: in one step where the file system can, else by a hard link, which
// also refuses an existing name.
FileResult MoveToNewName(const std::string& temporary, const std::string& target) {
  FileResult result;
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    result.ok = true;
    return result;
  }
  if (errno == EEXIST) return Exists();
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return FileFailure("renaming failed", errno);
#endif
#ifdef __EMSCRIPTEN__
  // A page's files have no hard links, and no other program writes them:
  // nothing can take the name between this look and the rename.
  struct stat st{};
  if (::lstat(target.c_str(), &st) == 0) return Exists();
  if (::rename(temporary.c_str(), target.c_str()) != 0) return FileFailure("renaming failed", errno);
#else
  if (::link(temporary.c_str(), target.c_str()) != 0)
    return errno == EEXIST ? Exists() : FileFailure("renaming failed", errno);
  ::unlink(temporary.c_str());
#endif
  result.ok = true;
  return result;
}
}  // namespace

std::string LinkTarget(const std::string& path) {
  std::string target = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st{};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return target;
    const std::string link(buffer.data(), static_cast<size_t>(n));
    target = link[0] == '/' ? link : FolderOf(target) + link;
  }
  return target;
}

std::string TemporaryPrefix(const std::string& target) {
  return target + ".tmp." + std::to_string(::getpid()) + ".";
}

FileResult WriteFileAtomically(const std::string& path, const std::function<bool(FILE*)>& write,
                               Existing existing) {
  if (path.empty()) return FileFailure("no file name", 0);
  const std::string target = LinkTarget(path);
  struct stat old{};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && existing == Existing::Keep) return Exists();
  // Root could replace it all the same; the player froze it on purpose.
  if (exists && (old.st_mode & 0222) == 0) return FileFailure("read-only, left as it is", 0);

  std::string name = TemporaryPrefix(target) + "XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return FileFailure("cannot create a temporary file beside it", errno);
  // mkstemp makes it private; the file keeps what the player gave the old one.
  ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode());
  FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    ::close(fd);
    ::unlink(name.c_str());
    return FileFailure("cannot write a temporary file", error);
  }

  FileResult result;
  errno = 0;
  if (!write(file)) result = FileFailure("writing failed", errno);
  else if (std::fflush(file) != 0 || ::fsync(fileno(file)) != 0) result = FileFailure("writing failed", errno);
  else result.ok = true;
  if (std::fclose(file) != 0 && result.ok) result = FileFailure("writing failed", errno);
  if (result.ok && existing == Existing::Keep) result = MoveToNewName(name, target);
  else if (result.ok && std::rename(name.c_str(), target.c_str()) != 0) result = FileFailure("renaming failed", errno);
  if (!result.ok) {
    ::unlink(name.c_str());
    result.missing = false;
    return result;
  }
  SyncFolder(target);
  return KeepWrittenFiles();
}

}  // namespace plat::detail
