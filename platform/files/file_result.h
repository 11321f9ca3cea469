// How a read or a write of a whole file ended: the result every file service returns.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// A failure says why in reason, a short text for the log ("No space left on device").
struct FileResult {
  bool ok = false;
  bool missing = false;      // failed because there is no such file
  bool exists = false;       // failed because the file is there already (a write that keeps it)
  size_t skippedLines = 0;   // lines a reader left out for their length
  std::string reason;
  explicit operator bool() const { return ok; }
};

}  // namespace plat
