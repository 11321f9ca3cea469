// Where the files the program writes are kept beyond the run. On the desktop
// the disk keeps them as they are written; the browser version keeps Files/
// in the browser's storage and has to be told when to load and store it.
#pragma once

#include "platform/platform.h"

namespace plat::detail {

// Before anything reads Files/: makes what was kept by earlier runs visible.
void LoadKeptFiles();
// After a file under Files/ was written whole, renamed or deleted: keeps the
// change. A failure says why; the file itself is written all the same.
FileResult KeepWrittenFiles();

}  // namespace plat::detail
