// The end of the program in the browser: what it wrote is kept, and the page
// says the game has ended and offers to start it again, instead of a frozen
// last frame.
#include <emscripten.h>

#include <cstdlib>

#include "platform/files/file_keeping.h"
#include "platform/internal.h"

namespace plat {
using namespace detail;

void EndProcess(int code) {
  KeepWrittenFiles();
  Shutdown();
  EM_ASM({
    if (Module.gameEnded) Module.gameEnded($0);
  }, code);
  emscripten_force_exit(code);
  std::abort();
}

}  // namespace plat
