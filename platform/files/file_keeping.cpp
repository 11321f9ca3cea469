// On the desktop the disk keeps every file as it is written and renamed.
#include "platform/files/file_keeping.h"

namespace plat::detail {

void LoadKeptFiles() {}

FileResult KeepWrittenFiles() {
  FileResult done;
  done.ok = true;
  return done;
}

}  // namespace plat::detail
