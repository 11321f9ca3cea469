// The C heap's figures for the debug overlay, from emscripten's dlmalloc,
// whose mallinfo has the same fields as glibc's mallinfo2.
#include <malloc.h>

#include "platform/platform.h"

namespace plat {

long long HeapBytesInUse() {
  const struct mallinfo info = mallinfo();
  return static_cast<long long>(info.uordblks) + static_cast<long long>(info.hblkhd);
}

long long HeapFreeChunks() {
  const struct mallinfo info = mallinfo();
  return static_cast<long long>(info.ordblks) + static_cast<long long>(info.smblks);
}

}  // namespace plat
