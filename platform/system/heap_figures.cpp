// The C heap's figures for the debug overlay, from glibc's allocator.
#include <malloc.h>

#include "platform/platform.h"

namespace plat {

long long HeapBytesInUse() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
}

long long HeapFreeChunks() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.ordblks + info.smblks);
}

}  // namespace plat
