// One job at a time on a thread of its own, run at a lower priority than
// the program's other threads: the job (a clip's picture) is work that may
// wait for a free core, while the renderer's threads on a software driver
// are what the frame waits for. Without threads (the browser build), or
// when no thread can be had, nothing runs in the background and the caller
// runs its job itself.
#pragma once

#include <functional>

namespace plat {
namespace detail {
// Starts job on the worker; false when there is no worker (the job is not
// taken). A job started earlier must have been waited for.
bool RunInBackground(std::function<void()> job);
// Waits until the job started last has run (at once if none is running).
void WaitForBackground();
}  // namespace detail
}  // namespace plat
