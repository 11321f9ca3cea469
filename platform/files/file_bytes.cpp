// Whole binary files read at once, bounded by the size the caller allows.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/atomic_file.h"
#include "platform/files/files.h"

namespace plat {
using namespace detail;

FileResult ReadBytes(const std::string& path, size_t maxBytes, std::vector<unsigned char>& bytes) {
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  // When the file does not exist, missing is set, so a caller can tell absence from other
  // failures.
  if (!f) {
    FileResult failed = FileFailure("cannot open it", errno);
    failed.missing = errno == ENOENT;
    return failed;
  }
  struct stat st{};
  // fstat on the stream just opened, so the type and size checked belong to the file that is read;
  // folders and devices are refused.
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return FileFailure("not a file", 0);
  }
  // Checked before resizing, so bytes never grows past maxBytes: with maxBytes 1000, a 1001-byte
  // file fails with nothing allocated.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    std::fclose(f);
    return FileFailure("too large to read: " + std::to_string(st.st_size) + " bytes, at most " +
                           std::to_string(maxBytes), 0);
  }
  bytes.resize(static_cast<size_t>(st.st_size));
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  // One more byte read means it grew since it was measured.
  unsigned char extra;
  const bool grew = std::fread(&extra, 1, 1, f) == 1;
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  FileResult result;
  if (failed) result = FileFailure("reading failed", errno);
  else if (n != bytes.size() || grew) result = FileFailure("it changed while it was read", 0);
  else result.ok = true;
  // On any failure the caller gets an empty vector, never part of the file.
  if (!result.ok) bytes.clear();
  return result;
}

}  // namespace plat
