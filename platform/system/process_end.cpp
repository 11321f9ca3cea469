// The end of the program.
#include <cstdlib>

#include "platform/internal.h"

namespace plat {
using namespace detail;

void EndProcess(int code) {
  if (Run.test.enabled) throw ProcessEnded{code};
  Shutdown();
  std::exit(code);
}

}  // namespace plat
