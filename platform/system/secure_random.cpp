#include <unistd.h>

#include <algorithm>
#include <cstddef>

#include "platform/system/system.h"

namespace plat {
// getentropy reads the kernel's random source (getrandom) on the desktop and
// crypto.getRandomValues in the browser; it hands out 256 bytes a call.
bool SecureRandomBytes(void* out, size_t count) {
  auto* bytes = static_cast<unsigned char*>(out);
  while (count > 0) {
    const size_t part = std::min<size_t>(count, 256);
    if (getentropy(bytes, part) != 0) return false;
    bytes += part;
    count -= part;
  }
  return true;
}
}  // namespace plat
