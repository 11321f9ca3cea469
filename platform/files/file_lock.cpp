// Advisory locks between copies of the program that share a file.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/files/atomic_file.h"
#include "platform/platform.h"

namespace plat {

FileResult LockFile(const std::string& path, int& lock) {
  lock = 0;
  // Beside the target, so copies that reach one file through different
  // links still meet at one lock.
  const std::string name = detail::LinkTarget(path) + ".lock";
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A lock file someone made read-only still locks.
  if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return detail::FileFailure("cannot open the lock file " + name, errno);
  // Real time, not the test mode's clock: the other holder is another process.
  for (int tries = 0; tries < 500; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock = fd + 1;
      FileResult result;
      result.ok = true;
      return result;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    const timespec wait{0, 10 * 1000 * 1000};
    ::nanosleep(&wait, nullptr);
  }
  const int error = errno == EWOULDBLOCK ? 0 : errno;
  ::close(fd);
  return detail::FileFailure(error ? "cannot lock " + name : "another copy of the program holds " + name, error);
}

namespace {
int MarkedFolder = -1;
}

bool MarkFolderInUse(const std::string& folder) {
  if (MarkedFolder >= 0) ::close(MarkedFolder);
  MarkedFolder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (MarkedFolder < 0) return false;
  // Exclusive only while no other copy holds it shared, then shared like theirs.
  const bool alone = ::flock(MarkedFolder, LOCK_EX | LOCK_NB) == 0;
  // Another copy holds it exclusively only for its own look at start-up.
  for (int tries = 0; tries < 500; ++tries) {
    if (::flock(MarkedFolder, LOCK_SH | LOCK_NB) == 0) return alone;
    const timespec wait{0, 10 * 1000 * 1000};
    ::nanosleep(&wait, nullptr);
  }
  return false;
}

void UnlockFile(int lock) {
  if (lock <= 0) return;
  ::flock(lock - 1, LOCK_UN);
  ::close(lock - 1);
}

}  // namespace plat
