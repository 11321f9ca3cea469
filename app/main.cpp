// Every week's program: no arguments, no environment; everything comes from
// the files beside it. A development build (POGWIN_WATCH_SOURCES) also
// rebuilds and reloads the week's assets when their sources change; the
// shipped program watches nothing.
#include "app/program.h"
#include "app/source_watch.h"
#include "platform/platform.h"

int main() {
  if (!plat::Init()) return 1;
#ifdef POGWIN_WATCH_SOURCES
  WatchGameSources();
#endif
  ProgramEntry();
  return 0;
}
